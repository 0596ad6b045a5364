# System libraries, all from Debian packages (see tools/setup.sh for the package list).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
# Debian's BulletConfig.cmake carries relative include paths; pkg-config is reliable.
pkg_check_modules(BULLETPC REQUIRED IMPORTED_TARGET bullet)
# Text: HarfBuzz's config does not carry FreeType's include folder, so FreeType is found too.
find_package(harfbuzz REQUIRED CONFIG)
find_package(Freetype REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# Window, input devices and sound; OpenGL through libepoxy; PNG writing from stb (the
# implementations live in libstb).
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# ALSA, which SDL plays through, only to keep its own error lines off the terminal (AudioMixer).
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
# HTTPS requests of the web services the game asks (platform/net).
find_package(CURL REQUIRED)
if(TOYRACE_TESTS)
  find_package(GTest REQUIRED)
  # The tests' loopback HTTPS server: cpp-httplib built with OpenSSL (its pkg-config flags say so).
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  find_package(OpenSSL REQUIRED)
endif()
if(TOYRACE_BENCH)
  find_package(benchmark REQUIRED)
endif()
