#ifndef DEFLATEDENTRY_H
#define DEFLATEDENTRY_H

#include <QByteArray>
#include <zip.h>

// An archive entry deflated before libzip sees it, at libzip's own level: the data is cut into
// pieces that are compressed at the same time on several threads, each primed with the 32 kB
// before it, and joined into one deflate stream that libzip writes as it is.
class DeflatedEntry
{
public:
    // False when zlib fails; the entry is then left to libzip to compress.
    bool compress(const QByteArray &data);
    // A source for zip_file_add that hands libzip the compressed stream, or null on failure.
    zip_source_t *source(zip_t *archive) const;

private:
    QByteArray m_stream;
    zip_uint64_t m_size = 0;
    zip_uint32_t m_crc = 0;
};

#endif
