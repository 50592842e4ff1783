// Hands raw text to the comma-text reader and to what reads user-field values: the reader with
// and without a limit, writing the items back, the remap and each type's show and store rules.
#include "catalogue/user_fields.h"
#include "collection/comma_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList items = fromCommaText(text);
    if (fromCommaText(toCommaText(items)) != items)
        __builtin_trap();
    const QStringList first = fromCommaText(text, 3);
    if (first != items.mid(0, 3))
        __builtin_trap();
    (void)remapUserValues(text, {1, 2, 3}, {3, 4, 1});
    (void)readUserValues(text, 5);
    for (qint32 type = 0; type < UserFieldType::Count; ++type) {
        tUDFfield field;
        field.FieldType = type;
        field.Options = text;
        for (const QString &item : items.mid(0, 4))
            (void)shownAsStored(field, item, 45000);
    }
    (void)FormatPhoneField(text, int(size % 20));
    return 0;
}
