#ifndef TESTSIGNINGKEY_H
#define TESTSIGNINGKEY_H

#include <QByteArray>
#include <QString>
#include <sodium.h>

// A key pair of the tests' own, made from a fixed seed: the program built with its public key
// (kalvor_testkey) trusts installers that the tests sign with its secret key.
namespace TestSigningKey {

inline void keyPair(QByteArray *publicKey, QByteArray *secretKey)
{
    const QByteArray seed = QByteArray("kalvor test signing key, no use")
                                .leftJustified(crypto_sign_SEEDBYTES, '.', true);
    publicKey->resize(crypto_sign_PUBLICKEYBYTES);
    secretKey->resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(publicKey->data()),
                             reinterpret_cast<unsigned char *>(secretKey->data()),
                             reinterpret_cast<const unsigned char *>(seed.constData()));
}

inline QString publicKey()
{
    QByteArray pub, sec;
    keyPair(&pub, &sec);
    return QString::fromLatin1(pub.toBase64());
}

// Base64 of the detached signature of message.
inline QString sign(const QByteArray &message)
{
    QByteArray pub, sec;
    keyPair(&pub, &sec);
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()),
                         quint64(message.size()),
                         reinterpret_cast<const unsigned char *>(sec.constData()));
    return QString::fromLatin1(sig.toBase64());
}

} // namespace TestSigningKey

#endif
