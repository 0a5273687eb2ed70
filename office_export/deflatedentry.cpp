/*
 * Compresses one archive entry on several threads and hands the result to libzip as a ready
 * deflate stream. compress() cuts the data into pieces, deflates them independently, then joins
 * their streams in order and combines their checksums into that of the whole input. source()
 * copies that result into a state object on the heap, from which sourceCall answers libzip's
 * requests. It describes what the last successful compress() stored, so compress() has to succeed
 * first.
 */
#include "deflatedentry.h"

#include <QThread>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

// libzip's level for ZIP_CM_DEFLATE without flags, and the header bits it writes for it.
const int level = Z_BEST_COMPRESSION;
const zip_uint16_t maximumCompressionFlag = 0x0002;
const zip_uint16_t compressionFlagsMask = 0x0006;
const int window = 32768;
// Below this a piece is not worth a thread of its own.
const int minimumPiece = 128 * 1024;
const int maximumThreads = 8;

struct Piece
{
    // Written by one thread alone and read only after that thread has been joined, so the fields
    // need no lock.
    QByteArray stream;
    uLong crc = 0;
    bool ok = false;
};

// Deflates data[from, from + length) as part of one stream: primed with what comes before it,
// ended on a byte boundary by a sync flush unless it is the last piece.
void deflatePiece(const QByteArray &data, int from, int length, bool last, Piece &piece)
{
    // A negative window size makes zlib write raw deflate data without header or trailer, which is
    // what a zip entry holds and what lets the pieces be joined end to end.
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const auto *begin = reinterpret_cast<const Bytef *>(data.constData()) + from;
    const int primed = qMin(window, from);
    bool ok = primed == 0 || deflateSetDictionary(&z, begin - primed, uInt(primed)) == Z_OK;
    piece.stream.resize(int(deflateBound(&z, uLong(length))) + 64);
    z.next_in = const_cast<Bytef *>(begin);
    z.avail_in = uInt(length);
    z.next_out = reinterpret_cast<Bytef *>(piece.stream.data());
    z.avail_out = uInt(piece.stream.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    while (ok) {
        const int result = deflate(&z, flush);
        // Z_BUF_ERROR with room left in the output means that no progress is possible; with a full
        // buffer it only asks for more room.
        if (result == Z_STREAM_ERROR || (result == Z_BUF_ERROR && z.avail_out != 0)) {
            ok = false;
        } else if (last ? result == Z_STREAM_END : z.avail_out != 0) {
            break;
        } else {
            // The output is full: the buffer doubles, and next_out is worked out again from the
            // count of bytes used because resize may move the data.
            const int used = piece.stream.size() - int(z.avail_out);
            piece.stream.resize(piece.stream.size() * 2);
            z.next_out = reinterpret_cast<Bytef *>(piece.stream.data()) + used;
            z.avail_out = uInt(piece.stream.size() - used);
        }
    }
    piece.stream.resize(piece.stream.size() - int(z.avail_out));
    deflateEnd(&z);
    piece.crc = crc32(0, begin, uInt(length));
    piece.ok = ok;
}

// Owned by libzip once the source exists and deleted on ZIP_SOURCE_FREE. Holding its own
// QByteArray lets the source outlive the DeflatedEntry it came from.
struct SourceState
{
    QByteArray stream;
    zip_uint64_t size;
    zip_uint32_t crc;
    time_t mtime;
    zip_uint64_t at = 0;
    zip_error_t error;
};

zip_int64_t sourceCall(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *state = static_cast<SourceState *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Every open starts from the first byte, so the stream can be read more than once.
        state->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // At the end of the stream n is 0, which libzip takes as the end of the data.
        const zip_uint64_t n =
            qMin<zip_uint64_t>(length, zip_uint64_t(state->stream.size()) - state->at);
        std::memcpy(data, state->stream.constData() + state->at, n);
        state->at += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &state->error);
        if (!stat)
            return -1;
        // Naming deflate as the method tells libzip that the bytes are compressed already. Size
        // and CRC therefore describe the original data, and only comp_size the stream.
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                       ZIP_STAT_MTIME | ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = state->size;
        stat->comp_size = zip_uint64_t(state->stream.size());
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->crc = state->crc;
        stat->mtime = state->mtime;
        stat->encryption_method = ZIP_EM_NONE;
        return 0;
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        auto *attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &state->error);
        if (!attributes)
            return -1;
        attributes->valid |=
            ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->version_needed = 20;
        // The mask covers bits 1 and 2, the value sets bit 1 alone, so bit 2 is written as 0.
        attributes->general_purpose_bit_flags = maximumCompressionFlag;
        attributes->general_purpose_bit_mask = compressionFlagsMask;
        return 0;
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&state->error);
        delete state;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

bool DeflatedEntry::compress(const QByteArray &data)
{
    const int size = data.size();
    const int threads = qBound(1, QThread::idealThreadCount(), maximumThreads);
    const int pieceSize = qMax(minimumPiece, size / threads + 1);
    // With 300000 bytes and 8 threads a piece is 131072 bytes, as 37501 is below the minimum, and
    // there are 3 pieces, the last of 37856. Empty data still gives one piece, and so a properly
    // ended stream.
    const int count = qMax(1, (size + pieceSize - 1) / pieceSize);
    // Sized before a thread starts, so that the references handed to the workers stay valid.
    std::vector<Piece> pieces(static_cast<size_t>(count));
    auto run = [&](int i) {
        const int from = i * pieceSize;
        deflatePiece(data, from, qMin(pieceSize, size - from), i == count - 1, pieces[size_t(i)]);
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < count; ++i)
        workers.emplace_back(run, i);
    // The calling thread takes the first piece itself, so count pieces need only count - 1
    // workers.
    run(0);
    for (std::thread &worker : workers)
        worker.join();

    int total = 0;
    for (const Piece &piece : pieces) {
        if (!piece.ok)
            return false;
        total += piece.stream.size();
    }
    m_stream.clear();
    m_stream.reserve(total);
    uLong crc = crc32(0, nullptr, 0);
    for (int i = 0; i < count; ++i) {
        const Piece &piece = pieces[size_t(i)];
        m_stream += piece.stream;
        // Combining needs the length of the uncompressed piece being appended, cut the same way as
        // in run.
        crc = crc32_combine(crc, piece.crc, qMin(pieceSize, size - i * pieceSize));
    }
    m_size = zip_uint64_t(size);
    m_crc = zip_uint32_t(crc);
    return true;
}

zip_source_t *DeflatedEntry::source(zip_t *archive) const
{
    auto *state = new SourceState{m_stream, m_size, m_crc, std::time(nullptr), 0, {}};
    zip_error_init(&state->error);
    zip_source_t *source = zip_source_function(archive, sourceCall, state);
    // libzip takes over the state only when the source was created; otherwise it is released here.
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}
