#!/bin/bash
# Signing: a build with KALVOR_SIGN set to a command of this test, which signs with Debian's
# osslsigncode and a throw-away certificate made here. osslsigncode must then accept the
# signatures of kalvor.exe, office_export.dll, the installer and, installed under Wine, the
# uninstaller. The build goes into build-windows/signed, apart from the unsigned one.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
BUILD=${KALVOR_WINDOWS_BUILD:-$REPO/build-windows}
VERSION=$(sed -n 's/^project(kalvor VERSION \([0-9.]*\).*/\1/p' "$REPO/CMakeLists.txt")
SIGNED=$BUILD/signed
WORK=$BUILD/signing
source "$HERE/winesupport.sh"

wine_packages
if [ "$(id -u)" = 0 ] && ! dpkg -s osslsigncode >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends osslsigncode
fi
rm -rf "$WORK" && mkdir -p "$WORK"

# A code-signing certificate that is its own authority, for this run only.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$WORK/key.pem" -out "$WORK/cert.pem" \
    -subj "/O=Dornvik/CN=Kalvor test signing" -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=codeSigning" 2>/dev/null
cat > "$WORK/sign" <<SIGN
#!/bin/sh
# Signs the file in place.
set -e
osslsigncode sign -certs "$WORK/cert.pem" -key "$WORK/key.pem" -n Kalvor -h sha256 \\
    -in "\$1" -out "\$1.signed" >/dev/null
mv "\$1.signed" "\$1"
echo "signed: \$1" >> "$WORK/signed.log"
SIGN
chmod +x "$WORK/sign"

KALVOR_SIGN="$WORK/sign" KALVOR_WINDOWS_BUILD=$SIGNED bash "$HERE/build-program.sh"
installer=$SIGNED/kalvor-$VERSION-setup.exe

passed=0
failed=0
verified() {
    if osslsigncode verify -CAfile "$WORK/cert.pem" -in "$1" > "$WORK/verify.log" 2>&1 &&
        grep -q "Signature verification: ok" "$WORK/verify.log"; then
        passed=$((passed + 1))
        echo "verified: $1"
    else
        failed=$((failed + 1))
        echo "FAILED: the signature of $1" >&2
        cat "$WORK/verify.log" >&2
    fi
}
verified "$SIGNED/kalvor/kalvor.exe"
verified "$SIGNED/kalvor/office_export.dll"
verified "$installer"

# The uninstaller exists only once installed.
trap wine_stop EXIT
wine_start "$BUILD/wine-signing"
install_silent "$installer"
verified "$(dirname "$PROGRAM")/uninstall.exe"
verified "$PROGRAM"
# Four files went through the command: the program, its library, the uninstaller, the installer.
if [ "$(wc -l < "$WORK/signed.log")" = 4 ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); echo "FAILED: signed $(wc -l < "$WORK/signed.log") files, not 4" >&2
fi

echo "signing test: $passed passed, $failed failed"
[ "$failed" = 0 ]
