#!/usr/bin/env bash
# What the scripts say and do when packages are missing, for each way of getting root or not getting it. sudo,
# dpkg-query and apt-get are stand-ins on PATH that log their calls, so nothing is installed, whoever runs this.
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# stand_in FOLDER NAME BODY: a command that logs how it was called and then runs BODY.
stand_in() {
    mkdir -p "$scratch/$1"
    printf '#!%s\necho "%s $*" >>"$STAND_IN_LOG"\n%s\n' "$BASH" "$2" "$3" >"$scratch/$1/$2"
    chmod +x "$scratch/$1/$2"
}

# Only what the scripts need of the system, so that the machine's own sudo, if any, stays out of reach.
mkdir -p "$scratch/system"
for tool in basename dirname env script setsid; do
    ln -s "$(command -v "$tool")" "$scratch/system/$tool"
done
stand_in system dpkg-query '[[ $MISSING == all || " $MISSING " == *" ${@: -1} "* ]] || printf installed'
# apt-get says what it does whatever it is asked, as dpkg does through it.
stand_in system apt-get 'echo "apt-get $1 progress"; exit "${APT_STATUS:-0}"'
# sudo as a user meets it who may use it without a password, after giving one, or not at all. Refusing, it says
# so on standard error, as sudo does.
stand_in allows sudo '[[ $1 == -* ]] || exec "$@"'
stand_in asks sudo '[[ $1 == -n ]] && exit 1; [[ $1 == -v ]] || exec "$@"'
stand_in refuses sudo '[[ $1 == -n ]] && echo "sudo: a password is required" >&2
[[ $1 == -v ]] && echo "Sorry, user ${USER:-nobody} may not run sudo on $HOSTNAME." >&2
exit 1'

# run_case ROOT SUDO TERMINAL MISSING APT_STATUS: the standard error, the status and the calls of need_packages.
run_case() {
    local root=$1 sudo=$2 terminal=$3 command
    command="source '$project/scripts/common.sh'; is_root() { $root; }; need_packages pkg-a pkg-b"
    # On a terminal, what the scripts print reaches it; elsewhere they have no terminal to ask on.
    if [[ $terminal == yes ]]; then
        command="script -qec $(printf %q "$BASH -c $(printf %q "$command")") /dev/null </dev/null 2>/dev/null"
    else
        command="setsid -w $BASH -c $(printf %q "$command") </dev/null 2>&1 >/dev/null"
    fi
    : >"$scratch/log"
    local status=0
    MISSING=$4 APT_STATUS=$5 STAND_IN_LOG=$scratch/log PATH="$scratch/$sudo:$scratch/system" \
        "$BASH" -c "$command" >"$scratch/err" || status=$?
    tr -d '\r' <"$scratch/err"
    echo "exit $status"
    tr -d '\r' <"$scratch/log" | cut -d' ' -f1-2
}

remedy_start="Packages are missing. As root, run: apt-get update && apt-get install"
remedy="$remedy_start pkg-b"
installing="Installing pkg-b"
progress="apt-get update progress|apt-get install progress"
failures=0
# root, sudo, terminal, missing, apt-get's status; then the expected lines, the status and the calls made.
while IFS='|' read -r root sudo terminal missing apt expected; do
    actual=$(run_case "$root" "$sudo" "$terminal" "$missing" "$apt" | paste -sd'|')
    expected=${expected//'$remedy'/"$remedy"}
    expected=${expected//'$installing'/"$installing"}
    expected=${expected//'$progress'/"$progress"}
    if [[ $actual != "$expected" ]]; then
        echo "packages_test: as root $root, sudo $sudo, terminal $terminal, apt-get $apt:" >&2
        echo "  expected $expected" >&2
        echo "  actual   $actual" >&2
        failures=$((failures + 1))
    fi
done <<'EOF'
false|none|no|pkg-b|0|$remedy|exit 1|dpkg-query -W|dpkg-query -W
false|refuses|no|pkg-b|0|$remedy|exit 1|dpkg-query -W|dpkg-query -W|sudo -n
false|refuses|yes|pkg-b|0|$remedy|exit 1|dpkg-query -W|dpkg-query -W|sudo -n|sudo -v
false|asks|no|pkg-b|0|$remedy|exit 1|dpkg-query -W|dpkg-query -W|sudo -n
false|asks|yes|pkg-b|0|$installing|exit 0|dpkg-query -W|dpkg-query -W|sudo -n|sudo -v|sudo apt-get|apt-get update|sudo env|apt-get install
false|allows|no|pkg-b|0|$installing|exit 0|dpkg-query -W|dpkg-query -W|sudo -n|sudo apt-get|apt-get update|sudo env|apt-get install
false|allows|no|pkg-b|100|$installing|$progress|$remedy|exit 1|dpkg-query -W|dpkg-query -W|sudo -n|sudo apt-get|apt-get update|sudo env|apt-get install
true|none|no|pkg-b|0|$installing|exit 0|dpkg-query -W|dpkg-query -W|apt-get update|apt-get install
true|none|no|pkg-b|100|$installing|$progress|$remedy|exit 1|dpkg-query -W|dpkg-query -W|apt-get update|apt-get install
false|refuses|no||0|exit 0|dpkg-query -W|dpkg-query -W
EOF

# named_by COMMAND: the packages that the command's remedy names, a line each, where every package is missing and none
# can be installed, as root or not.
named_by() {
    local output
    output=$(MISSING=all APT_STATUS=100 STAND_IN_LOG=/dev/null PATH="$scratch/system" "$BASH" "$1" </dev/null 2>&1) ||
        true
    sed -n "s/^$remedy_start //p" <<<"$output" | tr ' ' '\n'
}

# .ci/run names at the start every package that any script that it runs asks for, each once, rather than stopping at
# the first script that lacks some.
all=$(named_by "$project/.ci/run")
for script in $(sed -n 's#^\(scripts/[a-z]*\).*#\1#p' "$project/.ci/run" | sort -u); do
    lacking=$(comm -13 <(sort <<<"$all") <(named_by "$project/$script" | sort))
    if [[ -n $lacking ]]; then
        echo "packages_test: .ci/run doesn't name what $script asks for:" $lacking >&2
        failures=$((failures + 1))
    fi
done
if [[ -z $all || -n $(sort <<<"$all" | uniq -d) ]]; then
    echo "packages_test: .ci/run names nothing, or names packages twice:" $all >&2
    failures=$((failures + 1))
fi
((failures == 0))
