# Sourced by the scripts that configure a build tree (setup.sh, fuzz.sh and
# test.sh): what every tree of this repository is configured with.
# Needs $repo, the repository's top folder.

# The compiler runs through ccache when it is installed (setup.sh test
# installs it), so that a second run of the tests, in this clone or in a
# fresh one on the same machine, compiles only what changed. The launcher
# carries ccache's settings, so a build started by hand later hits the
# same entries: paths inside the clone are hashed relative to it
# (CCACHE_BASEDIR) and the folder the compiler runs in is not hashed
# (CCACHE_NOHASHDIR), which is what lets another clone's files match.
# Without ccache the launcher is cleared, in case it was set before.
quorvane_launcher_args() {
    local launcher=""
    if command -v ccache >/dev/null; then
        launcher="env;CCACHE_BASEDIR=$repo;CCACHE_NOHASHDIR=1;ccache"
    fi
    # The project is C++ only (project() names no other language).
    printf '%s\n' "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher"
}

# Debian's compiler and linker flags, every hardening among them: the
# package is made from the ordinary build (build/), so that build is
# compiled as Debian builds its packages. dpkg-buildflags maps the folder
# it is run in to "." in debug information, so it runs at the top of the
# repository.
quorvane_debian_flag_args() {
    local cppflags cxxflags ldflags
    cppflags="$(cd "$repo" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
    cxxflags="$(cd "$repo" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
    ldflags="$(cd "$repo" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
    printf '%s\n' "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
}
