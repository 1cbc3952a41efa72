#!/bin/sh
# check-report-bytes.sh DUMP FOLDER GOLDEN
# Writes the fixed screening reports of tickwell-reportdump over FOLDER and compares each
# report.vlm and Report.csv byte for byte with the ones in GOLDEN (made by an earlier build with
# the same command and data, on the same day: the files carry today's date). 0 when all match.
set -eu
dump=$1 folder=$2 golden=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$dump" "$folder" "$out" >/dev/null
status=0
for f in "$golden"/*.vlm "$golden"/*.csv; do
    if ! cmp -s "$f" "$out/$(basename "$f")"; then
        echo "differs: $(basename "$f")"
        cmp "$f" "$out/$(basename "$f")" || true
        status=1
    fi
done
[ $status -eq 0 ] && echo "all $(ls "$golden" | wc -l) files byte-identical"
exit $status
