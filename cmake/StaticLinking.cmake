# Static executables: every run starts the tool, the shell and the solver
# shell, and a static program starts without the dynamic loader mapping and
# relocating shared libraries. On by default in Release builds without the
# sanitizers.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT MRD_SANITIZE AND NOT MRD_FUZZ)
  set(MRD_STATIC_DEFAULT ON)
else()
  set(MRD_STATIC_DEFAULT OFF)
endif()
option(MRD_STATIC_EXECUTABLES "Link min_reaction_damage and mipshell statically" ${MRD_STATIC_DEFAULT})

# mrd_find_static_archives(<prefix> [<name>...]) sets <prefix>_FOUND when
# MRD_STATIC_EXECUTABLES is on, a static C++ program links here and lib<name>.a
# exists for every name, and <prefix>_ARCHIVES to those archives in the order
# given. Otherwise <prefix>_FOUND is false and a status message says why, so
# the program is linked dynamically instead.
function(mrd_find_static_archives prefix)
  set(${prefix}_FOUND FALSE PARENT_SCOPE)
  if(NOT MRD_STATIC_EXECUTABLES OR MRD_SANITIZE)
    return()
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  check_cxx_source_compiles("#include <iostream>\nint main() { std::cout << 1; }"
    MRD_STATIC_LINK_WORKS)
  if(NOT MRD_STATIC_LINK_WORKS)
    message(STATUS "${prefix}: no static C++ runtime here; linked dynamically")
    return()
  endif()
  set(archives "")
  foreach(name IN LISTS ARGN)
    find_library(MRD_STATIC_LIB_${name} NAMES lib${name}.a)
    if(NOT MRD_STATIC_LIB_${name})
      message(STATUS "${prefix}: lib${name}.a is missing; linked dynamically")
      return()
    endif()
    list(APPEND archives ${MRD_STATIC_LIB_${name}})
  endforeach()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
  set(${prefix}_ARCHIVES ${archives} PARENT_SCOPE)
endfunction()
