// Reading a contact list file of 100,000 rows (UTF-8 with its mark, Armenian and Latin names,
// phones in a spreadsheet's exponent form, three custom fields), the whole way the import page
// reads one: decode, delimiter, parse, header mapping, rows.
//
//   bench_contact_csv [rows] [repeats]
//
// Prints the file size, the median and slowest run in milliseconds, and the median in MB/s.

#include "screens/contacts/contact_csv_reading.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace orvo;

namespace {

QByteArray makeFile(int rows)
{
    const char* const first[] = {"Անի", "Armen", "Lilit", "Davit", "Ольга", "Ivan", "Sona", "Tigran"};
    const char* const last[] = {"Պետրոսյան", "Grigoryan", "Avetisyan", "Sargsyan", "Смирнова", "Petrov"};
    QByteArray file("\xEF\xBB\xBF");
    file += "\"Անուն\",\"Ազգանուն\",\"Էլ․ փոստ\",\"Հեռախոս\",\"Բջջային\",\"Կազմակերպություն\",\"Պաշտոն\","
            "\"Նշումներ\",\"VIP level\",\"Visits\",\"Location\"\n";
    for (int i = 0; i < rows; ++i) {
        file += QStringLiteral("\"%1\",\"%2\",\"person.%3@example.am\",\"%4\",\"+374 (9%5) %6\",\"Ararat, \"\"Trade\"\" %3\","
                               "\"Manager\",\"%7\",\"Gold\",\"%8\",\"40.18,44.51\"\n")
                    .arg(QString::fromUtf8(first[i % 8]), QString::fromUtf8(last[i % 6]))
                    .arg(i)
                    .arg(i % 3 ? QStringLiteral("1.0%1E+10").arg(i % 97) : QStringLiteral("010 55 %1").arg(i))
                    .arg(i % 10)
                    .arg(100000 + i)
                    .arg(i % 5 ? QString() : QStringLiteral("Called twice\nno answer"))
                    .arg(i % 40)
                    .toUtf8();
    }
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    const QList<CustomFieldDef> defs{
        CustomFieldDef::fromJson({{"field_name", "vip"}, {"field_label", "VIP level"}, {"field_type", "select"}}),
        CustomFieldDef::fromJson({{"field_name", "visits"}, {"field_label", "Visits"}, {"field_type", "number"}}),
        CustomFieldDef::fromJson({{"field_name", "where"}, {"field_label", "Location"}, {"field_type", "gps"}})};
    const QByteArray file = makeFile(rows);
    QList<double> times;
    qsizetype read = 0;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        const ContactCsvReading reading = readContactCsv(file, defs);
        times.append(double(timer.nsecsElapsed()) / 1e6);
        read = reading.rows.size();
    }
    std::sort(times.begin(), times.end());
    const double median = times.at(times.size() / 2);
    const double megabytes = double(file.size()) / (1024.0 * 1024.0);
    std::printf("contact CSV reading: %d rows (%lld read), %.1f MB\n", rows, static_cast<long long>(read), megabytes);
    std::printf("median %.1f ms, slowest %.1f ms, %.1f MB/s\n", median, times.last(), megabytes / (median / 1000.0));
    return read == rows ? 0 : 1;
}
