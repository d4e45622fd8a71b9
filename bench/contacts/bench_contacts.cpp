// Rendering speed of the customer list, offscreen: the first paint of a page of 100 customers
// with three custom-field columns and their money figures, after the answer arrives.
//
//   bench_contacts [repeats]
//
// Prints the median and the slowest run in milliseconds. Target: under one 16 ms frame.

#include "models/json_readers.h"
#include "screens/contacts/contacts_screen.h"
#include "screens/contacts/contacts_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>

using namespace orvo;

namespace {

const char* const kFirst[] = {"Անի", "Armen", "Lilit", "Davit", "Ольга", "Ivan", "Sona", "Tigran"};
const char* const kLast[] = {"Պետրոսյան", "Grigoryan", "Avetisyan", "Sargsyan", "Смирнова", "Petrov"};

QJsonObject makeRow(int i)
{
    const QJsonObject custom{{"preferred_language", i % 3 ? "Armenian" : "English"},
                             {"vip_level", i % 4 == 0 ? QJsonValue() : QJsonValue(i % 2 ? "Gold" : "Silver")},
                             {"first_order", QStringLiteral("2024-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0'))}};
    return {{"id", 5000 + i},
            {"contact_type", "customer"},
            {"first_name", QString::fromUtf8(kFirst[i % 8])},
            {"last_name", QString::fromUtf8(kLast[i % 6]) + QString::number(i)},
            {"mobile", QStringLiteral("+3749%1").arg(1000000 + i * 7919 % 8999999)},
            {"email", QStringLiteral("customer.%1@example.am").arg(i)},
            {"contact_company_name", i % 3 ? QStringLiteral("Ararat Trade and Logistics %1").arg(i) : QString()},
            {"status_name", i % 2 ? "Active" : "VIP"},
            {"status_color", i % 2 ? "#10B981" : "#EC4899"},
            {"last_contacted_at", "2025-02-11T10:00:00Z"},
            // Half as an object, half as JSON text, as servers send them.
            {"custom_fields", i % 2 ? QJsonValue(custom) : QJsonValue(QString::fromUtf8(QJsonDocument(custom).toJson()))}};
}

QCoro::Task<QJsonObject> answerNow(QJsonObject envelope)
{
    co_return envelope;
}

QList<CustomFieldDef> definitions()
{
    QList<CustomFieldDef> defs;
    const char* fields[][3] = {{"preferred_language", "Preferred language", "select"},
                               {"vip_level", "VIP level", "select"},
                               {"first_order", "First order", "date"}};
    for (const auto& f : fields)
        defs.append(CustomFieldDef::fromJson({{"field_name", f[0]}, {"field_label", f[1]}, {"field_type", f[2]}, {"show_in_list", true}}));
    return defs;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    QList<QJsonObject> answers;
    for (int i = 0; i < repeats + 2; ++i) {
        QJsonArray rows;
        for (int r = 0; r < 100; ++r)
            rows.append(makeRow(i * 100 + r));
        answers.append({{"success", true}, {"data", rows}, {"pagination", QJsonObject{{"page", 1}, {"pages", 9}, {"total", 900}}}});
    }
    int turn = 0;

    ContactsScreen screen(QStringLiteral("customer"), QStringLiteral("nav.customers.all"));
    ContactsState* state = screen.state();
    ContactsState::resetPageSizeForTesting();
    state->choosePageSize(100);
    state->list()->setFetcher([&turn, &answers](QString, QueryMap) { return answerNow(answers.at(turn++ % answers.size())); });
    state->setSummaryFetcher([](qint64 id) {
        return answerNow({{"data", QJsonObject{{"total_debit", QString::number(id * 3)},
                                               {"total_payment", QString::number(id)},
                                               {"balance", QString::number(id * 2)}}}});
    });
    screen.resize(1440, 880);
    state->list()->start();
    screen.show();
    QCoreApplication::processEvents();
    // After opening, whose own load of the definitions finds no server here.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    state->setCfDefs(definitions());

    QList<double> samples;
    for (int i = 0; i < repeats + 2; ++i) {
        QElapsedTimer t;
        t.start();
        state->list()->reload();  // the answer is at hand: the load completes inside this call
        screen.repaint();
        if (i >= 2)  // the first runs warm glyphs and icons
            samples.append(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::sort(samples.begin(), samples.end());
    std::printf("customer list, 100 rows, 3 custom-field columns: first paint median %.2f ms, slowest %.2f ms (target < 16)\n",
                samples.at(samples.size() / 2), samples.last());
    return 0;
}
