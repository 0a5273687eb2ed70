#!/bin/bash
# Signing: a build with KALVOR_SIGN set to a command of this test, which signs with Debian's
# osslsigncode and a throw-away certificate made here. osslsigncode must then accept the
# signatures of kalvor.exe, office_export.dll, the installer and, installed under Wine, the
# uninstaller. The build goes into build-windows/signed, apart from the unsigned one.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/winesupport.sh"
SIGNED=$BUILD/signed
WORK=$BUILD/signing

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

verified() {
    osslsigncode verify -CAfile "$WORK/cert.pem" -in "$1" > "$WORK/verify.log" 2>&1 &&
        grep -q "Signature verification: ok" "$WORK/verify.log" && echo "verified: $1" ||
        { cat "$WORK/verify.log" >&2; return 1; }
}
check verified "$SIGNED/kalvor/kalvor.exe"
check verified "$SIGNED/kalvor/office_export.dll"
check verified "$installer"

# The uninstaller exists only once installed.
trap wine_stop EXIT
wine_start "$BUILD/wine-signing"
check install_silent "$installer"
check verified "$(dirname "$PROGRAM")/uninstall.exe"
check verified "$PROGRAM"
# Four files went through the command: the program, its library, the uninstaller, the installer.
check test "$(wc -l < "$WORK/signed.log")" = 4

checks_done "signing test"
