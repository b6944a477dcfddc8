# The connector library: one shared library from every module folder. Each module keeps its headers
# beside its sources; the two interface folders hold the headers the modules share.
set(XGENERIC_FOLDERS admin geom representation tplgy trim util ProtectedInterfaces PrivateInterfaces)
set(xgeneric_srcs)
foreach(folder ${XGENERIC_FOLDERS})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    zilk_glob_sources(folder_srcs ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    list(APPEND xgeneric_srcs ${folder_srcs})
  endif()
endforeach()
zilk_add_library(xgeneric SOURCES ${xgeneric_srcs} PUBLIC_DEPS zilkbase gk dravo zilkmil)
if(TARGET xgeneric)
  # Headers are named with their module folder ("tplgy/ps_bodytag.h") from the library's root.
  target_include_directories(xgeneric PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
  foreach(folder ${XGENERIC_FOLDERS})
    target_include_directories(xgeneric PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/${folder}>)
  endforeach()
endif()
