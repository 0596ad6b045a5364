# System libraries, all from Debian packages (see tools/setup.sh for the package list).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
# Debian's BulletConfig.cmake carries relative include paths; pkg-config is reliable.
pkg_check_modules(BULLETPC REQUIRED IMPORTED_TARGET bullet)
if(TOYRACE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TOYRACE_BENCH)
  find_package(benchmark REQUIRED)
endif()
