# Initial cache of the build that the Debian packages are made from
# (MRD_PACKAGE_BUILD=ON, as the package preset sets it), used by
# `make package` and by the package test. Debian wants programs linked with the shared system libraries
# (lintian rejects statically linked programs and embedded copies of zlib),
# files under /usr, and libraries in the multiarch folder that /usr gives.
set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type")
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Installation prefix")
set(MRD_STATIC_EXECUTABLES OFF CACHE BOOL "Link min_reaction_damage and mipshell statically")
set(MRD_TESTS OFF CACHE BOOL "Build the test suite")
# The hardening that Debian's own builds apply (dpkg-buildflags), and no
# compiler identification sections, which stripping leaves in place.
set(CMAKE_CXX_FLAGS "-fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security -fno-ident"
    CACHE STRING "Flags of the C++ compiler")
set(CMAKE_EXE_LINKER_FLAGS "-Wl,-z,relro -Wl,-z,now" CACHE STRING "Flags of the linker for executables")
