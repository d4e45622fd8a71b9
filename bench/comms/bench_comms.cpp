// Rendering speed of the team-chat conversation pane, offscreen: 2,000 loaded messages of mixed
// content (plain and long texts, replies, reactions, pictures, files, shared contacts, deleted
// and edited messages, day changes), the first paint once they are handed to the pane, and every
// frame of scrolling from the newest message up to the oldest.
//
//   bench_comms [repeats]
//
// Prints medians in milliseconds (scrolling frames also in the thread's processor time, which a
// busy machine does not stretch). Targets: first paint under 50 ms, no scrolling frame over 16 ms.

#include "../frame_stats.h"

#include "i18n/l10n.h"
#include "platform/platform.h"
#include "screens/comms/team_chat_pane.h"
#include "screens/comms/team_chat_rules.h"
#include "theme/theme.h"
#include "widgets/list/responsive_table_cards.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

using namespace orvo;

namespace {

const char* const kTexts[] = {
    "Good morning! The showroom opens at ten today.",
    "Բարի լույս, թիմ։ Այսօրվա պլանը կցում եմ ավելի ուշ։",
    "Доброе утро! Поставка из Гюмри ожидается к обеду, накладные у меня.",
    "The new price list is almost ready, waiting for the last two suppliers to confirm their "
    "prices for the second quarter. I will send it around as soon as both have answered, most "
    "likely tomorrow before lunch.",
    "Ок",
    "Please keep the <b>bold</b> tags out of the product names.",
};
const char* const kNames[][2] = {{"Davit", "Sargsyan"}, {"Иван", "Петров"}, {"Emily", "Carter"}, {"Narek", "Grigoryan"}};

// Message `i` of a long conversation: every kind of content the pane draws, in a fixed mix. A
// picture's address is one the loader refuses at once (no network in a benchmark), so it shows
// its box and, after the refusal, its name.
QJsonObject message(int i, const QDateTime& start)
{
    const int sender = i % 5;  // 4: the user's own
    QJsonObject m{{"id", i + 1},
                  {"sender_id", sender == 4 ? 1 : 100 + sender},
                  {"first_name", sender == 4 ? "Anna" : kNames[sender][0]},
                  {"last_name", sender == 4 ? "Petrosyan" : kNames[sender][1]},
                  {"body", QString::fromUtf8(kTexts[i % 6])},
                  // About one message in twelve begins a new day.
                  {"created_at", start.addSecs(qint64(i) * 7200).toUTC().toString(Qt::ISODate)}};
    if (i % 7 == 3)
        m.insert("reply_to_id", i - 2);
    if (i % 11 == 5)
        m.insert("is_edited", true);
    if (i % 23 == 9)
        m = QJsonObject{{"id", i + 1}, {"sender_id", 101}, {"is_deleted", true}, {"body", ""},
                        {"created_at", m.value("created_at")}};
    if (i % 4 == 1)
        m.insert("reactions", QJsonArray{QJsonObject{{"emoji", "👍"}, {"user_id", 1}}, QJsonObject{{"emoji", "🔥"}, {"user_id", 102}},
                                         QJsonObject{{"emoji", "👍"}, {"user_id", 103}}});
    if (i % 13 == 6)
        m.insert("attachments", QJsonArray{QJsonObject{{"kind", "image"}, {"url", "data:image/png;base64,AAAA"}, {"name", "shelves.png"}}});
    if (i % 17 == 8)
        m.insert("attachments", QJsonArray{QJsonObject{{"kind", "file"}, {"url", "/uploads/price-list.pdf"}, {"name", "price-list-q2.pdf"}},
                                           QJsonObject{{"kind", "video"}, {"url", "/uploads/unpacking.mp4"}, {"name", "unpacking.mp4"}}});
    if (i % 19 == 10)
        m.insert("shares", QJsonArray{QJsonObject{{"first_name", "Анна"}, {"last_name", "Саакян"}, {"snapshot_contact_type", "customer"},
                                                  {"snapshot_company", "Gyumri Textiles"}, {"snapshot_phone", "+374 93 418 220"},
                                                  {"snapshot_email", "anna.sahakyan@mail.ru"}}});
    return m;
}

ChatRecords conversation(int count, int variant)
{
    const QDateTime start(QDate(2025, 1, 1), QTime(9, 0));
    ChatRecords rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        QJsonObject m = message(i, start);
        // Every run its own texts: no width is known before its message arrives.
        if (m.contains("body") && !m.value("body").toString().isEmpty())
            m.insert("body", m.value("body").toString() + QStringLiteral(" #%1").arg(variant * count + i));
        rows.append(makeChatRecord(m));
    }
    return rows;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A window holding a pane of `size`, shown, whose own messages are the user's (id 1).
struct Shown {
    QWidget window;
    ChatPane* pane;

    explicit Shown(QSize size) : pane(new ChatPane(&window))
    {
        window.resize(size);
        pane->setMyUserId(1);
        pane->resize(size);
        window.show();
        settle();
    }
};

// The messages arrive and the pane paints them once, synchronously; a fresh pane each time, as
// when a conversation opens.
bench::Stats firstPaint(int count, int repeats, QSize size)
{
    QList<ChatRecords> sets;
    for (int i = 0; i < repeats + 2; ++i)
        sets.append(conversation(count, i));
    QList<double> samples;
    for (int i = 0; i < repeats + 2; ++i) {
        Shown shown(size);
        QElapsedTimer t;
        t.start();
        shown.pane->setMessages(sets.at(i), true);
        // The rows are shown, polished and laid out, then painted.
        QCoreApplication::sendPostedEvents();
        shown.window.repaint();
        if (i >= 2)  // the first runs warm what every pane warms once (glyphs, icons)
            samples.append(bench::msSince(t));
        settle();
    }
    return bench::stats(samples);
}

// Every frame of scrolling from the newest message up to the oldest, a wheel step at a time:
// the views of older messages are made as they come near.
struct ScrollStats {
    bench::Stats wall;
    bench::Stats cpu;
};

ScrollStats scrolling(int count, QSize size)
{
    Shown shown(size);
    ChatPane* pane = shown.pane;
    pane->setMessages(conversation(count, 99), true);
    settle();
    QScrollBar* bar = pane->messageList()->verticalScrollBar();
    const int step = 3 * bar->singleStep();
    QList<double> samples;
    QList<double> cpuSamples;
    // The top moves as older views are made above: scroll until the oldest message is made and
    // the top is reached.
    for (int guard = 0; guard < 100000; ++guard) {
        if (bar->value() == 0 && pane->messageList()->firstBuilt() == 0)
            break;
        QElapsedTimer t;
        t.start();
        const double cpuStart = bench::threadCpuMs();
        bar->setValue(std::max(0, bar->value() - step));
        // The rows made on the way are shown, polished and laid out; then only what the scroll
        // left to paint is painted, as the event loop would.
        QCoreApplication::sendPostedEvents();
        samples.append(bench::msSince(t));
        cpuSamples.append(bench::threadCpuMs() - cpuStart);
        QCoreApplication::processEvents();
    }
    return {bench::stats(samples), bench::stats(cpuSamples)};
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::Registry::registerPreferences(std::make_unique<platform::MemoryPreferenceStore>());
    applyAppTheme(QStringLiteral("light"), false);
    const int repeats = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    const QSize pane(1100, 780);

    bench::report("chat pane, 2,000 messages, first paint", firstPaint(2000, repeats, pane));
    const ScrollStats scrolled = scrolling(2000, pane);
    bench::report("chat pane, scrolling 2,000 messages, per frame", scrolled.wall);
    bench::report("  the same frames, processor time", scrolled.cpu);
    platform::Registry::reset();
    return 0;
}
