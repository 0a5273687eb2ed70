/*
 * Reads two XML parts of a zip package into memory and later rebuilds the package with new ones.
 * Loading keeps the path and the two parts; saving reads the package again from that path, so it
 * must follow a successful load and the file must still be there. Entries that are not replaced
 * are copied across from the old package. libzip reads its sources only when the new package is
 * closed, so the buffers and the old archive have to outlive that call.
 */
#include "odsarchive.h"

#include <QFile>
#include <vector>
#include <zip.h>

namespace {

const char *const mimetypeEntry = "mimetype";
const char *const contentEntry = "content.xml";
const char *const metaEntry = "meta.xml";

// Gives an empty array for a missing entry, an unknown size or a short read, so callers cannot
// tell these from an entry that is empty.
QByteArray readEntry(zip_t *archive, const char *name)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return QByteArray();
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return QByteArray();
    QByteArray data(static_cast<int>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    if (read != static_cast<zip_int64_t>(stat.size))
        return QByteArray();
    return data;
}

zip_t *openArchive(const QString &path, int flags)
{
    int error = 0;
#ifdef Q_OS_WIN
    // libzip takes UTF-8 names on Windows, whatever code page the calling program set.
    const QByteArray name = path.toUtf8();
#else
    const QByteArray name = QFile::encodeName(path);
#endif
    return zip_open(name.constData(), flags, &error);
}

} // namespace

bool OdsArchive::load(const QString &path)
{
    zip_t *archive = openArchive(path, ZIP_RDONLY);
    if (!archive)
        return false;
    m_content = readEntry(archive, contentEntry);
    m_meta = readEntry(archive, metaEntry);
    zip_discard(archive);
    m_path = path;
    return !m_content.isEmpty();
}

bool OdsArchive::save(const QString &target, const QByteArray &content,
                      const QByteArray &meta) const
{
    // The package is read from memory: Windows cannot rename the new package over a file that
    // is still open, and the target is usually the loaded file itself.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray package = file.readAll();
    file.close();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes owned by package: libzip reads them in place and does not free them.
    zip_source_t *buffer = zip_source_buffer_create(package.constData(), package.size(), 0, &error);
    zip_t *source = buffer ? zip_open_from_source(buffer, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!source) {
        // libzip takes over a source only when the open succeeds, so after a failure it is freed
        // here.
        zip_source_free(buffer);
        return false;
    }
    QByteArray mimetype = readEntry(source, mimetypeEntry);
    if (mimetype.isEmpty())
        mimetype = "application/vnd.oasis.opendocument.spreadsheet";

    // libzip writes the new package to a temporary file beside the target and renames it over
    // the target on close, so a failed write leaves the old file as it was.
    zip_t *out = openArchive(target, ZIP_CREATE | ZIP_TRUNCATE);
    if (!out) {
        zip_discard(source);
        return false;
    }
    bool ok = true;
    auto addBuffer = [&](const char *name, const QByteArray &data, zip_int32_t method) {
        zip_source_t *buffer = zip_source_buffer(out, data.constData(), data.size(), 0);
        const zip_int64_t index =
            buffer ? zip_file_add(out, name, buffer, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(buffer);
            ok = false;
            return;
        }
        // The call stands before ok, so it runs in any case and an earlier failure is kept.
        ok = zip_set_file_compression(out, index, method, 0) == 0 && ok;
    };
    addBuffer(mimetypeEntry, mimetype, ZIP_CM_STORE);

    const zip_int64_t entries = zip_get_num_entries(source, 0);
    for (zip_int64_t i = 0; ok && i < entries; ++i) {
        const char *name = zip_get_name(source, i, ZIP_FL_ENC_RAW);
        if (!name) {
            ok = false;
            break;
        }
        const QByteArray entry(name);
        if (entry == mimetypeEntry)
            continue;
        if (entry == contentEntry) {
            addBuffer(contentEntry, content, ZIP_CM_DEFLATE);
        } else if (entry == metaEntry && !meta.isEmpty()) {
            addBuffer(metaEntry, meta, ZIP_CM_DEFLATE);
        } else if (entry.endsWith('/')) {
            ok = zip_dir_add(out, name, ZIP_FL_ENC_RAW) >= 0;
        } else {
            // Offset 0 and length -1 take the whole entry.
            zip_source_t *copy = zip_source_zip(out, source, i, 0, 0, -1);
            if (!copy || zip_file_add(out, name, copy, ZIP_FL_ENC_RAW) < 0) {
                zip_source_free(copy);
                ok = false;
            }
        }
    }
    // A failed zip_close does not free the archive, so that case ends in zip_discard too, which
    // drops the new package. source goes last, since the copied entries are read from it during
    // the close.
    if (ok)
        ok = zip_close(out) == 0;
    if (!ok)
        zip_discard(out);
    zip_discard(source);
    return ok;
}
