/*
 * Unpacks an archive held in memory into a list of entries, in archive order, so that tests can
 * compare them; an archive that cannot be opened gives an empty list.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <vector>

namespace QuorixTest {

// An archive read back with libzip: every entry with its name, compression and bytes.
struct TZipEntry
{
    QString Name;
    int Method = -1;
    QByteArray Bytes;
};

inline std::vector<TZipEntry> ReadZipEntries(const QByteArray& archive)
{
    std::vector<TZipEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads it in place and does not free it.
    zip_source_t* source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!zip) {
        // Once opened, the archive owns the source and zip_close frees it. Only a failed open
        // leaves it to be freed here.
        zip_source_free(source);
        zip_error_fini(&error);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        // The buffer gets its full size first, because zip_fread writes straight into it.
        TZipEntry entry{QString::fromUtf8(stat.name), int(stat.comp_method), QByteArray(qsizetype(stat.size), '\0')};
        if (zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0)) {
            zip_fread(file, entry.Bytes.data(), stat.size);
            zip_fclose(file);
        }
        entries.push_back(entry);
    }
    zip_close(zip);
    return entries;
}

} // namespace QuorixTest
