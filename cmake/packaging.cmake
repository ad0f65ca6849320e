# What an installed copy carries besides the programs and the library (the
# manual pages, a pkg-config file, the copyright and changelog) and the Debian
# packages that CPack's DEB generator builds from it (`make package`).
#
# Two packages, the way Debian splits a tool from its development files:
#   min-reaction-damage          both programs and their manual pages
#   libmin-reaction-damage-dev   the static library, its headers, the CMake
#                                package files and the pkg-config file
# Neither depends on Boost: the library uses Boost's header-only LexicalCast
# inside its own sources, compiled into the archive, and no installed header
# includes it. The programs are installed in the component
# `programs`; everything installed without a component is development files.
# Included after every other install() rule.

set(MRD_PACKAGE_NAME min-reaction-damage)
set(MRD_DEV_PACKAGE_NAME libmin-reaction-damage-dev)
set(MRD_PACKAGE_MAINTAINER "min_reaction_damage maintainers <maintainers@min-reaction-damage.example>"
    CACHE STRING "Maintainer field of the Debian packages: a name and an address in <>")
set(MRD_PROGRAMS_COMPONENT programs)
if(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME)
  set(MRD_DEV_COMPONENT ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME})
else()
  set(MRD_DEV_COMPONENT Unspecified)
endif()

set(MRD_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
set(MRD_MAN_SOURCE_DIR ${PROJECT_SOURCE_DIR}/man)
set(MRD_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)

# The changelog's newest entry names the version being released; a version
# bump without its entry would ship a package whose changelog lags behind.
file(STRINGS ${MRD_DEBIAN_DIR}/changelog MRD_CHANGELOG_HEAD LIMIT_COUNT 1)
string(REGEX MATCH "^[^ ]+ \\(([^)]+)\\)" MRD_CHANGELOG_MATCH "${MRD_CHANGELOG_HEAD}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${MRD_DEBIAN_DIR}/changelog: the newest entry is for version "
    "'${CMAKE_MATCH_1}', not the project version ${PROJECT_VERSION}; add an entry for it")
endif()

# The manual pages' title lines name the version they describe.
set(MRD_MAN_PAGES min_reaction_damage.1 mipshell.1)
foreach(mrd_page IN LISTS MRD_MAN_PAGES)
  file(STRINGS ${MRD_MAN_SOURCE_DIR}/${mrd_page} mrd_title REGEX "^\\.TH " LIMIT_COUNT 1)
  string(FIND "${mrd_title}" "\"min_reaction_damage ${PROJECT_VERSION}\"" mrd_at)
  if(mrd_at EQUAL -1)
    message(FATAL_ERROR "${MRD_MAN_SOURCE_DIR}/${mrd_page}: the .TH line '${mrd_title}' "
      "does not name min_reaction_damage ${PROJECT_VERSION}")
  endif()
endforeach()

# Manual pages and the changelog, compressed the way Debian installs them:
# gzip -9 without the name and time stamp, so that every build is identical.
find_program(MRD_GZIP gzip REQUIRED)
set(MRD_COMPRESSED "")
foreach(mrd_source IN ITEMS ${MRD_MAN_PAGES} changelog)
  if(mrd_source STREQUAL "changelog")
    set(mrd_from ${MRD_DEBIAN_DIR}/changelog)
  else()
    set(mrd_from ${MRD_MAN_SOURCE_DIR}/${mrd_source})
  endif()
  set(mrd_copy ${MRD_GENERATED_DIR}/${mrd_source})
  add_custom_command(OUTPUT ${mrd_copy}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MRD_GENERATED_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${mrd_from} ${mrd_copy}
    COMMAND ${MRD_GZIP} -9nf ${mrd_copy}
    DEPENDS ${mrd_from}
    COMMENT "Compressing ${mrd_source}"
    VERBATIM)
  list(APPEND MRD_COMPRESSED ${mrd_copy}.gz)
endforeach()
add_custom_target(mrd_compressed_docs ALL DEPENDS ${MRD_COMPRESSED})

foreach(mrd_page IN LISTS MRD_MAN_PAGES)
  install(FILES ${MRD_GENERATED_DIR}/${mrd_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT ${MRD_PROGRAMS_COMPONENT})
endforeach()

# Each package has its own documentation folder with the copyright, the
# changelog and the README.
foreach(mrd_pair IN ITEMS "${MRD_PACKAGE_NAME}|${MRD_PROGRAMS_COMPONENT}"
                      "${MRD_DEV_PACKAGE_NAME}|${MRD_DEV_COMPONENT}")
  string(REPLACE "|" ";" mrd_pair "${mrd_pair}")
  list(GET mrd_pair 0 mrd_package)
  list(GET mrd_pair 1 mrd_component)
  install(FILES ${MRD_DEBIAN_DIR}/copyright ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${mrd_package} COMPONENT ${mrd_component})
  install(FILES ${MRD_GENERATED_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${mrd_package} COMPONENT ${mrd_component})
endforeach()

# pkg-config file, beside the folder of the CMake package files. Its prefix
# is relative to the file's own folder, so a tree installed or unpacked under
# any root finds its headers and library.
set(MRD_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(MRD_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(MRD_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
  set(MRD_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
else()
  file(RELATIVE_PATH MRD_PC_UP /root/${MRD_PC_DIR} /root)
  string(REGEX REPLACE "/$" "" MRD_PC_UP "${MRD_PC_UP}")
  set(MRD_PC_PREFIX "\${pcfiledir}/${MRD_PC_UP}")
  set(MRD_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
  set(MRD_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/min_reaction_damage.pc.in
  ${MRD_GENERATED_DIR}/min_reaction_damage.pc @ONLY)
install(FILES ${MRD_GENERATED_DIR}/min_reaction_damage.pc DESTINATION ${MRD_PC_DIR}
  COMPONENT ${MRD_DEV_COMPONENT})

# The Debian packages.
execute_process(COMMAND dpkg --print-architecture
  OUTPUT_VARIABLE MRD_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE MRD_DPKG_RESULT)
if(NOT MRD_DPKG_RESULT EQUAL 0)
  message(STATUS "dpkg --print-architecture failed; Debian packages cannot be built here")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${MRD_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MRD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${MRD_PROGRAMS_COMPONENT} ${MRD_DEV_COMPONENT})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${MRD_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends of what the programs really link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files and folders owned by root, readable by all, written only by root.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

string(TOUPPER ${MRD_PROGRAMS_COMPONENT} mrd_programs)
string(TOUPPER ${MRD_DEV_COMPONENT} mrd_dev)
set(CPACK_DEBIAN_${mrd_programs}_PACKAGE_NAME ${MRD_PACKAGE_NAME})
set(CPACK_DEBIAN_${mrd_programs}_PACKAGE_SECTION science)
set(CPACK_DEBIAN_${mrd_programs}_DESCRIPTION
"solves the minimum reaction damage model of a small reaction network
min_reaction_damage writes a 0-1 model of three reactions, nine compounds and
two ER quantities as an LP file, runs the solver shell mipshell on it through
the command shell, reads back the XML solution file and prints the value of
every reaction and compound variable and the elapsed time.

mipshell reads LP files and solves them with GLPK's mixed-integer solver
under a line-oriented command language, and writes their solutions as XML.")
set(CPACK_DEBIAN_${mrd_dev}_PACKAGE_NAME ${MRD_DEV_PACKAGE_NAME})
set(CPACK_DEBIAN_${mrd_dev}_PACKAGE_SECTION libdevel)
# No Depends: the static library needs nothing at link time but the C++
# standard library that the caller's compiler brings, and its headers none
# but the standard headers.
set(CPACK_DEBIAN_${mrd_dev}_DESCRIPTION
"minimum reaction damage model library - development files
The static library behind min_reaction_damage: the writer of the LP model,
the command script of the solver, the readers of the solver's XML solution
file (variables and objective value) and helpers on result tables and lists
of numbers.

This package holds the library, its C++ headers, the CMake package files
(find_package(min_reaction_damage)) and a pkg-config file.")

include(CPack)
