#!/bin/sh
# cmake/asyncify_checked_link.sh "<names that may match nothing>" <link command>...
#
# The page's linker launcher (cmake/WebPage.cmake): runs the link and fails
# it when Binaryen's Asyncify pass reports a listed suspending function that
# matches nothing in the module, as a renamed function would, which would
# otherwise compile and break the page at run time. The names of the first
# argument, which the optimiser may inline away, are let through.
set -u
may_be_missing=$1
shift
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$@" 2>"$report"
status=$?
cat "$report" >&2
[ "$status" -eq 0 ] || exit "$status"

# The names are patterns: no file name expansion of their stars.
set -f
unmatched=$(sed -n 's/^.*Asyncify addlist contained a non-\(existing function name\|matching pattern\): *\([^ ]*\).*$/\2/p' "$report")
for name in $unmatched; do
  case " $may_be_missing " in
    *" $name "*) ;;
    *)
      echo "error: $name, listed as suspending for Asyncify, matches no function of the module" >&2
      status=1
      ;;
  esac
done
exit "$status"
