# Checks of the tree that test.sh runs besides the tests. Sourced, not run.

# suite_check_format: every git-tracked .cpp and .h is formatted by the root .clang-format.
suite_check_format() {
    local files=()
    mapfile -t files < <(git -C "$SUITE_ROOT" ls-files -- '*.cpp' '*.h')
    [ ${#files[@]} -eq 0 ] && return 0
    if ! (cd "$SUITE_ROOT" && clang-format --dry-run --Werror "${files[@]}"); then
        echo "Not formatted by .clang-format (fix with: clang-format -i FILE...)" >&2
        return 1
    fi
}

# suite_check_test_names DIR: every test that CTest lists in the build DIR has a readable name
# that is the same on every build: no value dump ("GetParam() = ...", "8-byte object <...>")
# and no bare parameter index ("/3") of a suite without a name generator.
suite_check_test_names() {
    local listing bad
    listing=$(ctest --test-dir "$1" -N 2>/dev/null | grep -E '^ *Test +#')
    if [ -z "$listing" ]; then
        echo "ctest -N lists no tests in $1" >&2
        return 1
    fi
    bad=$(echo "$listing" | grep -E 'GetParam\(\)|TypeParam|-byte object <|/[0-9]+$' || true)
    if [ -n "$bad" ]; then
        echo "Test names that dump a value or lack a name generator:" >&2
        echo "$bad" >&2
        return 1
    fi
}

# suite_check_window_headers: a form's window (its widgets, *_window.h) is its own: no file of
# another folder, tests and benchmarks included, includes it. Other libraries reach a form through
# the view interfaces it implements. (Which libraries may include which is enforced by the build:
# each library shows its headers only to the targets that link it.)
suite_check_window_headers() {
    local bad
    bad=$(cd "$SUITE_ROOT" && git grep -nE '#include "[a-z_]+/[a-z_]+_window\.h"' -- '*.cpp' '*.h' |
        awk -F: '{ split($1, from, "/"); match($0, /#include "[a-z_]+\//);
                   to = substr($0, RSTART + 10, RLENGTH - 11);
                   if (from[1] != to) print }' || true)
    if [ -n "$bad" ]; then
        echo "Files that include another folder's window header:" >&2
        echo "$bad" >&2
        return 1
    fi
}
