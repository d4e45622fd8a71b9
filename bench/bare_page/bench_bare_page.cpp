// The floor for opening a list page: the parts such a page has (a title, five buttons, a search
// field, three chips, a 100 × 8 table on a QStandardItemModel and a pager), made of plain Qt
// widgets with the toolkit's own look, inside a window already on screen, timed from the start of
// building to the settled frame as bench_shell times the program's pages. bench/run-all sets the
// program's figures beside this one, measured in the same run.
//
//   bench_bare_page [repeats]
//   bench_bare_page --profile    one open inside profiledRun, for valgrind --tool=callgrind
//                                --collect-atstart=no --toggle-collect=profiledRun

#include "frame_settle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <cstdlib>

namespace {

constexpr int kRows = 100;
constexpr int kColumns = 8;

const char* const kFirst[] = {"Անի", "Armen", "Lilit", "Davit", "Ольга", "Ivan", "Sona", "Tigran"};
const char* const kLast[] = {"Պետրոսյան", "Grigoryan", "Avetisyan", "Sargsyan", "Смирнова", "Petrov"};

// The rows a contact list shows: name, type, mobile, e-mail, company, status, created, owner.
QStandardItemModel* makeModel(QObject* parent)
{
    auto* model = new QStandardItemModel(kRows, kColumns, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Mobile"), QStringLiteral("E-mail"),
                                      QStringLiteral("Company"), QStringLiteral("Status"), QStringLiteral("Created"),
                                      QStringLiteral("Owner")});
    for (int i = 0; i < kRows; ++i) {
        const QString name = QString::fromUtf8(kFirst[i % 8]) + QLatin1Char(' ') + QString::fromUtf8(kLast[i % 6]) + QString::number(i);
        const QString cells[kColumns] = {name,
                                         i % 3 ? QStringLiteral("Lead") : QStringLiteral("Customer"),
                                         QStringLiteral("+3749%1").arg(1000000 + i * 7919 % 8999999),
                                         QStringLiteral("contact.%1@example.am").arg(i),
                                         i % 3 ? QStringLiteral("Ararat Trade %1").arg(i) : QString(),
                                         i % 2 ? QStringLiteral("New") : QStringLiteral("Qualified"),
                                         QStringLiteral("11 Feb 2025"),
                                         QStringLiteral("Anna Petrosyan")};
        for (int c = 0; c < kColumns; ++c)
            model->setItem(i, c, new QStandardItem(cells[c]));
    }
    return model;
}

QWidget* makePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addWidget(new QLabel(QStringLiteral("Contacts"), page));

    auto* bar = new QHBoxLayout;
    for (const char* text : {"New contact", "Import", "Export", "Filters", "Refresh"})
        bar->addWidget(new QPushButton(QString::fromLatin1(text), page));
    auto* search = new QLineEdit(page);
    search->setPlaceholderText(QStringLiteral("Search"));
    bar->addWidget(search, 1);
    column->addLayout(bar);

    auto* chips = new QHBoxLayout;
    for (const char* text : {"All", "Leads", "Customers"}) {
        auto* chip = new QPushButton(QString::fromLatin1(text), page);
        chip->setCheckable(true);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    auto* table = new QTableView(page);
    table->setModel(makeModel(table));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(table, 1);

    auto* pager = new QHBoxLayout;
    pager->addStretch(1);
    pager->addWidget(new QLabel(QStringLiteral("1–100 of 100"), page));
    pager->addWidget(new QPushButton(QStringLiteral("‹"), page));
    pager->addWidget(new QPushButton(QStringLiteral("›"), page));
    column->addLayout(pager);
    return page;
}

// The offscreen platform says that it cannot pass size hints on each time a window asks; that is
// no news here.
QtMessageHandler previousHandler = nullptr;

void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// What a profile measures, in a function of its own that callgrind can count alone.
__attribute__((noinline)) double profiledRun(const std::function<double()>& run)
{
    return run();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(dropPlatformNoise);
    QApplication app(argc, argv);
    const bool profile = argc > 1 && qstrcmp(argv[1], "--profile") == 0;
    const int repeats = !profile && argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    WorkCounter counter;
    app.installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();

    QWidget window;
    auto* area = new QVBoxLayout(&window);
    area->setContentsMargins(0, 0, 0, 0);
    window.resize(1440, 880);
    window.show();
    settle(counter, clock);

    QWidget* page = nullptr;
    const auto open = [&] {
        if (page) {
            page->deleteLater();
            page = nullptr;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle(counter, clock);
        }
        const qint64 start = clock.nsecsElapsed();
        page = makePage(&window);
        area->addWidget(page);
        page->show();
        const qint64 end = settle(counter, clock);
        return double(end - start) / 1e6;
    };
    open();  // the first open fills the caches any first page fills (fonts, glyphs)
    if (profile) {
        open();
        std::printf("profiled open: %.1f ms\n", profiledRun(open));
        return 0;
    }
    QList<double> times;
    for (int i = 0; i < repeats; ++i)
        times << open();
    std::printf("open bare page, %d rows: median %.1f ms over %d runs (slowest %.1f)\n", kRows, medianOf(times), repeats,
                *std::max_element(times.begin(), times.end()));
    return 0;
}
