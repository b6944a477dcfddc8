#include "util/ps_sewtolseries.h"

Ps_SewTolSeries Ps_MakeSewTolSeries(double, double, double) {
  return {};
}
Ps_SewTolSeries Ps_SewTolSeriesFromOptions() {
  return {};
}
