# The third-party libraries of the Windows build that Debian ships for Linux only: libpng and
# libjpeg, cross-built with the project's MinGW toolchain from Debian's own source packages, for
# the suites this machine installs from. Sourced by scripts/build-windows.sh after common.sh.
#
# apt-get runs with a state of its own under the build folder (deb-src entries, package lists,
# downloaded sources), so the system's apt configuration is left as it is. The installed
# libraries are kept between runs; delete the folder to rebuild them from the current sources.

KESTRUNE_WINDOWS_SOURCE_PACKAGES=(libpng1.6 libjpeg-turbo)

# write_debian_source_entries <folder>
# A deb-src entry for every enabled Debian archive and suite of the system's apt sources, in both
# of apt's formats; archives of others are left out.
write_debian_source_entries() {
    local folder="$1"
    mkdir -p "$folder/sources.list.d"

    local list
    : >"$folder/sources.list"
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n -E 's/^[[:space:]]*deb[[:space:]]+(.*debian.*)$/deb-src \1/p' "$list" >>"$folder/sources.list"
    done

    local sources
    : >"$folder/sources.list.d/debian.sources"
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
            {
                stanza = ""; isDeb = 0; isDebian = 0; enabled = 1
                n = split($0, lines, "\n")
                for (i = 1; i <= n; ++i) {
                    line = lines[i]
                    if (line ~ /^#/) continue
                    if (line ~ /^Types:/) {
                        if (line ~ /[[:space:]]deb([[:space:]]|$)/) isDeb = 1
                        line = "Types: deb-src"
                    }
                    if (line ~ /^URIs:/ && line ~ /debian/) isDebian = 1
                    if (line ~ /^Enabled:[[:space:]]*no/) enabled = 0
                    stanza = stanza line "\n"
                }
                if (isDeb && isDebian && enabled) printf "%s\n", stanza
            }' "$sources" >>"$folder/sources.list.d/debian.sources"
    done
}

# private_apt <apt folder> <apt-get or apt-cache> <arguments...>
private_apt() {
    local folder="$1" command="$2"
    shift 2
    mkdir -p "$folder/lists/partial" "$folder/cache/archives/partial"
    "$command" -q \
        -o Dir::Etc::SourceList="$folder/sources.list" \
        -o Dir::Etc::SourceParts="$folder/sources.list.d" \
        -o Dir::State::Lists="$folder/lists" \
        -o Dir::State::status=/dev/null \
        -o Dir::Cache="$folder/cache" \
        -o APT::Sandbox::User="$(id -un)" \
        "$@"
}

# fetch_debian_source <apt folder> <source package>
# Downloads and unpacks the newest version of the source package that the mirror serves, into
# the current folder. apt checks every file against the suites' signed indices. A mirror may
# list a version before it serves its files; the next older version is tried then.
fetch_debian_source() {
    local folder="$1" package="$2"
    local version
    for version in $(private_apt "$folder" apt-cache showsrc "$package" |
        sed -n 's/^Version: //p' | sort -u | sort -r -V); do
        if private_apt "$folder" apt-get source --only-source -qq "$package=$version" >source.log 2>&1; then
            return 0
        fi
        echo "Source package $package $version could not be fetched; trying an older one"
    done
    cat source.log
    echo "No version of the source package $package could be fetched"
    return 1
}

# The identity of one build of the libraries: what they are built from and with.
windows_libraries_recipe() {
    {
        echo "${KESTRUNE_WINDOWS_SOURCE_PACKAGES[*]}"
        x86_64-w64-mingw32-gcc-posix -dumpfullversion
        sha256sum "${BASH_SOURCE[0]}" "$KESTRUNE_ROOT/cmake/toolchains/x86_64-w64-mingw32-posix.cmake" | cut -d' ' -f1
    } | sha256sum | cut -d' ' -f1
}

# cross_build_with_cmake <source folder> <build folder> <prefix> [cmake options...]
cross_build_with_cmake() {
    local source="$1" build="$2" prefix="$3"
    shift 3
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$KESTRUNE_ROOT/cmake/toolchains/x86_64-w64-mingw32-posix.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build.log" 2>&1 &&
        cmake --build "$build" --parallel "$KESTRUNE_JOBS" >>"$build.log" 2>&1 &&
        cmake --install "$build" >>"$build.log" 2>&1 || {
        tail -n 30 "$build.log"
        echo "Building $source for Windows failed; the log is $build.log"
        return 1
    }
}

# build_windows_libraries <folder>
# Installs static libpng and libjpeg for x86_64-w64-mingw32 into <folder>/prefix, unless the
# same recipe has already done so.
build_windows_libraries() {
    local folder="$1"
    local prefix="$folder/prefix"
    local stamp="$prefix/kestrune-recipe"
    local recipe
    recipe="$(windows_libraries_recipe)"

    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
        echo "Windows libraries: cached in $prefix ($(cat "$prefix/kestrune-sources"))"
        return 0
    fi

    rm -rf "$prefix" "$folder/build" "$folder/sources"
    mkdir -p "$folder/apt" "$folder/build" "$folder/sources"

    write_debian_source_entries "$folder/apt"
    private_apt "$folder/apt" apt-get update -qq
    local package
    for package in "${KESTRUNE_WINDOWS_SOURCE_PACKAGES[@]}"; do
        (cd "$folder/sources" && fetch_debian_source "$folder/apt" "$package")
    done

    local png_source jpeg_source
    png_source="$(find "$folder/sources" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*')"
    jpeg_source="$(find "$folder/sources" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*')"

    # zlib is Debian's libz-mingw-w64-dev, found through the toolchain's root.
    cross_build_with_cmake "$png_source" "$folder/build/libpng" "$prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF

    # Without SIMD, which would need nasm; JUCE decodes few JPEGs, if any.
    cross_build_with_cmake "$jpeg_source" "$folder/build/libjpeg" "$prefix" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    # JUCE's loader includes the library's internal header, which Debian's libjpeg62-turbo-dev
    # installs beside the public ones.
    cp "$jpeg_source/jpegint.h" "$prefix/include/"

    (cd "$folder/sources" && ls -- *.dsc | sed 's/\.dsc$//' | paste -sd ' ') >"$prefix/kestrune-sources"
    echo "$recipe" >"$stamp"
    echo "Windows libraries: built in $prefix from $(cat "$prefix/kestrune-sources")"
}
