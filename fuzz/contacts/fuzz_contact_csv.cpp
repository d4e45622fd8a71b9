// Arbitrary bytes through the whole reading of a contact list file (decoding, delimiter, parser,
// header mapping, rows and custom values of every kind). A crash, a hang or a sanitizer report is
// a finding; so is a row count the file cannot hold, or definitions that change which rows
// exist.

#include "screens/contacts/contact_csv_reading.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QList<orvo::CustomFieldDef>& definitions()
{
    static const QList<orvo::CustomFieldDef> defs = [] {
        QList<orvo::CustomFieldDef> list;
        const char* types[] = {"text", "number", "decimal", "date", "multiselect", "checkbox", "gps", "select"};
        int i = 0;
        for (const char* type : types) {
            list.append(orvo::CustomFieldDef::fromJson({{QStringLiteral("field_name"), QStringLiteral("f%1").arg(i)},
                                                        {QStringLiteral("field_label"), QStringLiteral("Label %1").arg(i)},
                                                        {QStringLiteral("field_type"), QString::fromLatin1(type)}}));
            ++i;
        }
        return list;
    }();
    return defs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const orvo::ContactCsvReading reading = orvo::readContactCsv(bytes, definitions());
    // An empty file has no rows; every data row needs at least one character of its own.
    if ((reading.empty && !reading.rows.isEmpty()) || reading.rows.size() > bytes.size())
        std::abort();
    const orvo::ContactCsvReading bare = orvo::readContactCsv(bytes, {});
    if (bare.rows.size() != reading.rows.size() || bare.empty != reading.empty
        || bare.encodingWarning != reading.encodingWarning)
        std::abort();
    return 0;
}
