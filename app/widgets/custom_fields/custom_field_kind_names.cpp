/*
 * Turns a custom-field kind into the badge or the name shown in one of three languages. The texts
 * sit in two fixed tables, and the public name functions share one lookup, which picks a column by
 * language and then scans the rows. The first table also feeds the list of kinds on offer, so its
 * row order is the order the user sees. Nothing here changes at run time.
 */
#include "widgets/custom_fields/custom_field_kind_names.h"

#include <initializer_list>
#include <span>

namespace orvo {

namespace {

// languageIndex() picks the element of both arrays, so the three texts of a row must stay in the
// order hy, en, ru.
struct KindNames {
    const char* kind;
    // badge and name, in hy, en, ru
    const char* badge[3];
    const char* name[3];
};

// clang-format off
const KindNames kNames[] = {
    {"text",        {"Տեքստ", "Text", "Текст"},               {"Տեքստ", "Text", "Текст"}},
    {"textarea",    {"Բազմ.տեքստ", "Multiline", "Многостр."}, {"Տեքստ (բազմատող)", "Text (multiline)", "Текст (многострочный)"}},
    {"number",      {"Թիվ", "Number", "Число"},               {"Թիվ (ամբողջ)", "Number (integer)", "Число (целое)"}},
    {"decimal",     {"Տասնորդ", "Decimal", "Дробное"},        {"Թիվ (տասնորդ)", "Number (decimal)", "Число (дробное)"}},
    {"date",        {"Ամսաթիվ", "Date", "Дата"},              {"Ամսաթիվ", "Date", "Дата"}},
    {"datetime",    {"Ամս+Ժամ", "Date+Time", "Дата+Время"},   {"Ամսաթիվ + Ժամ", "Date + Time", "Дата + Время"}},
    {"select",      {"Ընտրացանկ", "Select", "Список"},        {"Ընտրացանկ (մեկ)", "Select (single)", "Список (один)"}},
    {"multiselect", {"Բազմ.ընտ.", "Multi", "Мульти"},         {"Ընտրացանկ (բազմ.)", "Select (multiple)", "Список (несколько)"}},
    {"checkbox",    {"Այո/Ոչ", "Yes/No", "Да/Нет"},           {"Նշանակ (այո/ոչ)", "Checkbox (Yes/No)", "Флажок (да/нет)"}},
    {"url",         {"URL", "URL", "URL"},                    {"Հղում (URL)", "URL", "Ссылка (URL)"}},
    {"email",       {"Էլ.փոստ", "Email", "Эл.почта"},         {"Էլ. փոստ", "Email", "Эл. почта"}},
    {"phone",       {"Հեռ.", "Phone", "Тел."},                {"Հեռախոս", "Phone", "Телефон"}},
    {"gps",         {"GPS", "GPS", "GPS"},                    {"GPS կոորդ.", "GPS coords", "GPS коорд."}},
};
// Kinds other clients make: shown by name, but the inline editor offers no way to create them.
const KindNames kShownOnly[] = {
    {"color",       {"Գույն", "Colour", "Цвет"},              {"Գույն", "Colour", "Цвет"}},
    {"file",        {"Ֆայլ", "File", "Файл"},                 {"Ֆայլ", "File", "Файл"}},
};
// clang-format on

int languageIndex(const QString& language)
{
    // The match is exact and case-sensitive: "ru" gives column 2, while "RU" or "ru_RU" falls
    // through to column 1, English.
    if (language == QLatin1String("hy"))
        return 0;
    if (language == QLatin1String("ru"))
        return 2;
    return 1;
}

QString lookUp(const QString& language, const QString& kind, bool badge)
{
    const int lang = languageIndex(language);
    // Spans let two arrays of different length share one loop. "color" is not in the first table,
    // so the second one answers for it.
    for (const auto& table : {std::span<const KindNames>(kNames), std::span<const KindNames>(kShownOnly)}) {
        for (const KindNames& names : table) {
            if (kind == QLatin1String(names.kind))
                return QString::fromUtf8(badge ? names.badge[lang] : names.name[lang]);
        }
    }
    return kind;
}

}  // namespace

const QStringList& cfInlineKinds()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QStringList kinds = [] {
        // Walks kNames alone: a row added there is also offered, while one added to kShownOnly
        // only gets its texts.
        QStringList list;
        for (const KindNames& names : kNames)
            list.append(QString::fromLatin1(names.kind));
        return list;
    }();
    return kinds;
}

QString cfKindBadge(const QString& language, const QString& kind) { return lookUp(language, kind, true); }

QString cfKindName(const QString& language, const QString& kind) { return lookUp(language, kind, false); }

}  // namespace orvo
