#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace orvo::i18n {

// Locale date data (month and weekday names, patterns for CLDR skeletons) from ICU, loaded per
// interface language. Formatting uses local time.
class DateData {
public:
    DateData() = delete;

    // Prepares the formatters of one language; false when ICU has no data for it.
    static bool load(const QString& lang);
    static bool isLoaded(const QString& lang);

    // The locale pattern ICU builds for a CLDR skeleton ("yMMMd", "Hm", "MMMd").
    static QString pattern(const QString& lang, const QString& skeleton);

    // `moment` in local time, in the language's form for `skeleton`.
    static QString format(const QDateTime& moment, const QString& lang, const QString& skeleton);

    // The days `first` to `last` as one range in the language's form for `skeleton`, the parts
    // the two days share written once ("14–20 дек. 2026 г."). The day and the marks are written
    // as in the language's single dates for `skeleton`.
    static QString formatRange(const QDate& first, const QDate& last, const QString& lang, const QString& skeleton);

    // Forgets every loaded formatter (tests that change the local time zone).
    static void reset();
};

}  // namespace orvo::i18n
