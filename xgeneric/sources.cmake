# The connector library: one shared library from its module folders. The folder xgeneric/ is the
# connector's private include root (every include spells its module: "tplgy/tags/ps_bodytag.h"); only
# the entry points and the layer value classes are public, under include/xgeneric/.

# The module order, bottom first: a module includes only the modules before it (and itself). The
# layer check reads this list; modules not written yet keep their place in it.
set(XGENERIC_MODULE_ORDER
    ProtectedInterfaces  # shared interfaces, the kernel-call record and the guard family
    PrivateInterfaces
    util
    geom
    tplgy
    trim
    representation
    admin)  # entry points, statics, session start and stop

# The sub-folders of a module cut into sub-folders, as "module:sub,sub,...", bottom first: the layer
# check ranks them inside their module as it ranks the modules (a folder deeper down ranks with the
# sub-folder it lies in; "." ranks the files at the top of the module). The topology module: the
# tag classes, their caches and the tag-level operations; the healing, itself in rooms bottom first
# (the steps both healers share, the stitcher, stage 1, stage 2 on top of the stage-1 repairs it
# reuses, the cocoon's healing, and the seam at its top); the document on top. The representation
# module: the entity importers a body builder uses (curves, pcurves, surfaces, the layer list); the
# sheet bodies made from trimmed faces and their sewing; the body creators of the import routes
# (topology, trimmed sheets, wires, free geometry); the post-processing of imported documents by
# source format; then the exchange itself, the toolkit's exporters and importers and their
# factories. The utilities: the files at the top of the folder (".": value types, the options, the
# sewing series, layers) at the bottom; the attribute singletons, their table and their transfer
# above them; the partitions, whose copier carries the attributes over, on top.
set(XGENERIC_SUBFOLDER_ORDER tplgy:tags,healing,document
    tplgy/healing:shared,stitcher,stage1,stage2,cocoon
    representation:entities,sheet,creators,postprocess,exchange
    util:.,attributes,partitions)

# The seams: a sub-folder that has one is reached from everywhere outside it through its seam
# headers only. The document, the representation module and the session steps reach the healing
# through one header, as the body tag does through its healer interface
# (tplgy/tags/ps_bodytaghealer.h).
set(XGENERIC_SEAMS tplgy/healing/ps_healingseam.h)

# The public headers that a module below the top implements, as "header=module": such a header
# ranks with its module for the layer check, so that module and those above it may include it.
# The other public headers (the entry points) rank with the top module.
set(XGENERIC_PUBLIC_HEADER_MODULES
    xgeneric/xgeneric_export.h=ProtectedInterfaces
    xgeneric/zilkgenericlayer.h=util
    xgeneric/zilkgenericlayerfilter.h=util
    xgeneric/ps_attribtable.h=util
    xgeneric/ps_attribdeclare.h=util
    xgeneric/ps_attmfg.h=util
    xgeneric/ps_attpmi.h=util
    xgeneric/zilkgenericmfgattributetransfer.h=util
    xgeneric/zilkgenericpostprocessutils.h=representation)

# The modules built. Each must be in the order, and its folder must be there.
set(XGENERIC_MODULES ProtectedInterfaces util geom tplgy trim representation admin)

set(xgeneric_srcs)
foreach(module ${XGENERIC_MODULES})
  if(NOT module IN_LIST XGENERIC_MODULE_ORDER)
    message(FATAL_ERROR "xgeneric module '${module}' has no place in XGENERIC_MODULE_ORDER")
  endif()
  if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${module})
    message(FATAL_ERROR "xgeneric module '${module}' is listed but its folder is missing")
  endif()
  zilk_glob_sources(module_srcs ${CMAKE_CURRENT_SOURCE_DIR}/${module})
  list(APPEND xgeneric_srcs ${module_srcs})
endforeach()

zilk_add_library(xgeneric SOURCES ${xgeneric_srcs} PUBLIC_DEPS zilkbase gk dravo zilkmil UNITY INNER)
target_include_directories(xgeneric PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(xgeneric_inner PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
zilk_precompile(xgeneric <algorithm> <string> <vector> <ProtectedInterfaces/ps_kernelcall.h>
                <ProtectedInterfaces/ps_kernelarray.h> <ProtectedInterfaces/ps_tag.h>
                <ProtectedInterfaces/ps_rollbackbracket.h> <ProtectedInterfaces/ps_kernelqueries.h>
                <zilkmil/zilkmil_entity.h> <zilkmil/zilkmil_topology.h> <zilkmil/zilkmil_geometry.h>
                <zilkmil/zilkmil_algorithms.h> <util/ps_optiondoc.h>)
