#!/usr/bin/env bash
# The set-up keeps the office program a machine has, and names the installed packages that apt
# would upgrade: it is run with stand-ins for dpkg-query and apt-get on a PATH of their own, so
# nothing is asked of the real package system.
# Usage: setup-office-choice.sh <path to tools/setup.sh>
set -u
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case name | packages not installed | soffice on PATH | expected in the install request |
# not expected in it
cases=(
    "normal LibreOffice without Calc|libreoffice-calc libreoffice-core-nogui libreoffice-calc-nogui libreoffice-writer-nogui|yes|libreoffice-calc|libreoffice-calc-nogui libreoffice-writer-nogui"
    "LibreOffice without windows, Writer missing|libreoffice-core libreoffice-writer-nogui|yes|libreoffice-writer-nogui|libreoffice-calc libreoffice-writer libreoffice-calc-nogui"
    "no office program|libreoffice-core libreoffice-core-nogui libreoffice-calc-nogui libreoffice-writer-nogui|no|libreoffice-calc-nogui libreoffice-writer-nogui|libreoffice-calc libreoffice-writer"
    "another office program (soffice only)|libreoffice-core libreoffice-core-nogui libreoffice-calc libreoffice-writer libreoffice-calc-nogui libreoffice-writer-nogui lintian|yes|lintian|libreoffice-calc libreoffice-writer libreoffice-calc-nogui libreoffice-writer-nogui"
    "everything there|libreoffice-core|yes||"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name missing soffice expected unexpected <<<"$entry"
    bin=$work/bin
    rm -rf "$bin" && mkdir -p "$bin"
    for tool in grep id awk tr; do ln -s "$(command -v $tool)" "$bin/$tool"; done
    printf '#!/bin/bash\n# dpkg-query -W -f=FORMAT PACKAGE\nfor p in %s; do [ "$p" = "${!#}" ] && exit 1; done\nprintf "install ok installed"\n' \
        "$missing" >"$bin/dpkg-query"
    # its simulation: one package new, one installed package upgraded
    printf '#!/bin/bash\ncase " $* " in *" -s "*)\n  echo "Inst perl-base [5.36.0-7] (5.36.0-7+deb12u1 Debian:12 [amd64])"\n  echo "Inst newone (1.0 Debian:12 [amd64])"; exit 0;;\nesac\necho "$*" >>"%s/apt-get.log"\n' \
        "$work" >"$bin/apt-get"
    printf '#!/bin/bash\nexec "$@"\n' >"$bin/sudo"
    [ "$soffice" = yes ] && printf '#!/bin/bash\n' >"$bin/soffice"
    chmod +x "$bin"/*
    rm -f "$work/apt-get.log"
    if ! PATH=$bin /bin/bash "$setup" >"$work/out" 2>&1; then
        echo "FAIL $name: the set-up failed: $(cat "$work/out")"
        failures=$((failures + 1))
        continue
    fi
    request=$(grep '^install ' "$work/apt-get.log" 2>/dev/null || true)
    if [ -z "$expected" ]; then
        if [ -n "$request" ]; then
            echo "FAIL $name: installed although nothing was missing: $request"
            failures=$((failures + 1))
        else
            echo "PASS $name"
        fi
        continue
    fi
    ok=1
    for p in $expected; do
        grep -qE -- "(^| )$p( |$)" <<<"$request" ||
            { echo "FAIL $name: $p not requested: $request"; ok=0; }
    done
    for p in $unexpected; do
        grep -qE -- "(^| )$p( |$)" <<<"$request" &&
            { echo "FAIL $name: $p requested: $request"; ok=0; }
    done
    grep -q -- "--no-remove" <<<"$request" ||
        { echo "FAIL $name: apt-get may remove packages: $request"; ok=0; }
    grep -q "upgrading, as the new packages need newer versions: perl-base" "$work/out" ||
        { echo "FAIL $name: the upgrade is not named: $(cat "$work/out")"; ok=0; }
    [ $ok -eq 1 ] && echo "PASS $name" || failures=$((failures + 1))
done
[ $failures -eq 0 ]
