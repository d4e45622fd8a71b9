// The layout check: every page of the screenshot tool, built as for its picture but looked at
// instead of drawn, in each language:
//
//   orvo_screens --check [--group NAME ...] [--lang CODE ...] [page ...] [QtTest options]
//
// fits (page × language): at the window's least width (360), on both sides of every breakpoint
// of the page (found by widening it step by step and watching its layout change shape), at
// the width of its picture and at 1440, the page needs no more width than it has and every text
// shows whole unless it elides on purpose, and at 360 a list that scrolls under a header that stays
// shows three of its rows; and, as the page opens, no text from outside is shown
// as markup or loses an "&" to a shortcut (see layout_check.h). With --strict-texts, no text of
// the app's own (from the translation tables) is cut with an ellipsis either.
// tabOrder (page): once the page's data has come, from the focus the page opens with, Tab and
// Shift+Tab go round its controls in reading order, the layers floating over it (the assistant's
// launcher) last, and every stop shows that it has the keyboard (tab_order_check.h); the page is
// looked at in Armenian, in the same build as its fits row (a run without Armenian skips it).

#include "layout_check.h"
#include "screens.h"
#include "tab_order_check.h"

#include "i18n/text_probe.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLayout>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace screens {

namespace {

// QtTest's handler, which the one below hands every other message to.
QtMessageHandler& testHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The offscreen platform says on every page that it keeps no size hints of windows.
void noiseFilter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // It also says that it cannot raise a tool tip, which the check asks for.
    if (message.contains(QLatin1String("does not support propagateSizeHints")) || message.contains(QLatin1String("does not support raise()")))
        return;
    if (QtMessageHandler handler = testHandler())
        handler(type, context, message);
}

}  // namespace

void dropPlatformNoise(bool on)
{
    if (on)
        testHandler() = qInstallMessageHandler(noiseFilter);
    else
        qInstallMessageHandler(testHandler());
}

namespace {

// Widths the search for breakpoints starts from: between two of them a page changes its layout
// at most once or twice, and each change is then pinned down to the pixel.
const QList<int> kSteps{360, 400, 480, 560, 640, 720, 800, 880, 960, 1120, 1280, 1440};
constexpr int kLeastWidth = 360;
constexpr int kWidest = 1440;

// The three languages of the program; Armenian, the default, is the one Tab is tried in.
const QStringList kLanguages{QStringLiteral("hy"), QStringLiteral("en"), QStringLiteral("ru")};

// The focus a page or its dialog opens with is only there once its window is active, which on a
// busy machine can come after the pause that lets the page settle: the activation of the dialog
// on top, else of the page, is waited for.
void awaitActivation(QWidget* page)
{
    QWidget* shown = orvo::ModalLayer::topmost(page);
    QWidget* window = (shown ? shown : page)->window();
    if (!window->isActiveWindow())
        (void)QTest::qWaitForWindowActive(window, 3000);
}

void resizeTo(QWidget* widget, int width, int height)
{
    // A window is held to the least size of its layout at the moment, and a page that re-arranges
    // itself for a narrow width lowers that only once it has seen the width: asked again, it gets
    // what a page in the program's window gets at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        widget->resize(width, height);
        // Layouts, and the pages that re-arrange themselves on a resize, finish in posted events
        // and zero timers.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        if (widget->width() == width)
            break;
    }
}

class LayoutCheck : public QObject {
    Q_OBJECT
public:
    LayoutCheck(QList<Page> pages, QStringList languages, bool appTextsWhole)
        : m_pages(std::move(pages)), m_languages(std::move(languages)), m_appTextsWhole(appTextsWhole) {}

private Q_SLOTS:
    void initTestCase();
    void fits_data();
    void fits();
    void tabOrder_data();
    void tabOrder();
    void cleanupTestCase();

private:
    // The page as save() hands it over.
    bool inspect(QWidget* widget, QSize size);
    // The widths to look at the page at.
    QList<int> widthsFor(QWidget* widget, QSize size);
    bool render(const Page& page, const QString& language, bool fit, bool tabs);

    QList<Page> m_pages;
    QStringList m_languages;
    bool m_appTextsWhole = true;
    QString m_tabLanguage;
    // What the current render found.
    bool m_fit = true;
    bool m_tabs = false;
    int m_saves = 0;
    QStringList m_fitFaults;
    QStringList m_tabFaults;
    // The Tab faults of the pages already built in the Tab language.
    QHash<QString, QStringList> m_tabResults;
    QElapsedTimer m_clock;
};

void LayoutCheck::initTestCase()
{
    m_clock.start();
    dropPlatformNoise(true);
    m_tabLanguage = kLanguages.first();
    orvo::applyAppTheme(orvo::AppState::savedThemeName(), false);
    orvo::i18n::probe::setRecording(true);
    setInspector([this](QWidget* widget, const QString&, QSize size) { return inspect(widget, size); });
}

void LayoutCheck::cleanupTestCase()
{
    setInspector({});
    orvo::i18n::probe::setRecording(false);
    dropPlatformNoise(false);
    std::printf("layout check: %lld pages in %lld language(s), %.1f s\n", qlonglong(m_pages.size()), qlonglong(m_languages.size()),
                m_clock.elapsed() / 1000.0);
}

QList<int> LayoutCheck::widthsFor(QWidget* widget, QSize size)
{
    QMap<int, QByteArray> shapes;
    const auto shapeAt = [&](int width) {
        if (!shapes.contains(width)) {
            resizeTo(widget, width, size.height());
            shapes.insert(width, check::layoutShape(widget));
        }
        return shapes.value(width);
    };
    QList<int> widths{kLeastWidth, size.width(), kWidest};
    for (qsizetype i = 0; i + 1 < kSteps.size(); ++i) {
        int from = kSteps.at(i);
        const int to = kSteps.at(i + 1);
        // Each change of shape between the two steps: the last width before it and the first after.
        for (int guard = 0; guard < 8 && shapeAt(from) != shapeAt(to); ++guard) {
            int below = from;
            int above = to;
            while (above - below > 1) {
                const int middle = (below + above) / 2;
                (shapeAt(middle) == shapeAt(below) ? below : above) = middle;
            }
            widths << below << above;
            from = above;
        }
    }
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    return widths;
}

bool LayoutCheck::inspect(QWidget* widget, QSize size)
{
    widget->resize(size);
    widget->show();
    settle();
    // Tab is tried on the page as it opened, before anything else moves the focus.
    if (m_tabs && m_saves == 0) {
        awaitActivation(widget);
        // A page's table, pager and cards come with its data: Tab is tried on the page loaded.
        check::awaitLoaded(widget);
        m_tabFaults = check::tabFaults(widget);
        m_tabFaults << check::loadedTabFaults(widget);
    }
    ++m_saves;
    if (!m_fit)
        return true;
    for (const QString& fault : check::outsideTextFaults(widget)) {
        if (!m_fitFaults.contains(fault))
            m_fitFaults << fault;
    }
    // As the page opened, before any fresh layout: a part that did not ask for room after a
    // change shows here only.
    for (const QString& fault : check::fitFaults(widget, size.width(), m_appTextsWhole))
        m_fitFaults << QStringLiteral("as it opened: %1").arg(fault);
    for (const int width : widthsFor(widget, size)) {
        resizeTo(widget, width, size.height());
        if (qEnvironmentVariableIsSet("ORVO_CHECK_DUMP") && width == kLeastWidth) {
            std::function<void(QWidget*, int)> dump = [&](QWidget* w, int depth) {
                if (depth > qEnvironmentVariableIntValue("ORVO_CHECK_DUMP"))
                    return;
                const int lm = w->layout() ? w->layout()->totalMinimumSize().width() : -1;
                std::fprintf(stderr, "%*s%s w=%d minHint=%d min=%d layoutMin=%d hint=%d pol=%d\n", depth * 2, "", qPrintable(check::describe(w)), w->width(),
                             w->minimumSizeHint().width(), w->minimumWidth(), lm, w->sizeHint().width(), int(w->sizePolicy().horizontalPolicy()));
                for (QObject* o : w->children())
                    if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && c->isVisible())
                        dump(c, depth + 1);
            };
            dump(widget, 0);
        }
        QStringList faults = check::fitFaults(widget, width, m_appTextsWhole) + check::coveredFaults(widget);
        // A longer entry picked, at the narrowest width and at the picture's.
        if (width == kLeastWidth || width == size.width())
            faults << check::pickFaults(widget);
        // In the narrowest window a list keeps room for its rows.
        if (width == kLeastWidth)
            faults << check::listRoomFaults(widget);
        for (const QString& fault : std::as_const(faults)) {
            const QString line = QStringLiteral("at %1 px: %2").arg(width).arg(fault);
            if (!m_fitFaults.contains(line))
                m_fitFaults << line;
        }
    }
    resizeTo(widget, size.width(), size.height());
    return true;
}

bool LayoutCheck::render(const Page& page, const QString& language, bool fit, bool tabs)
{
    setLanguage(language);
    applyLanguage();
    m_fit = fit;
    m_tabs = tabs;
    m_saves = 0;
    m_fitFaults.clear();
    m_tabFaults.clear();
    // The app's own texts are those this page's build asks the tables for.
    orvo::i18n::probe::clear();
    const bool ok = page.render(QString(), page.name);
    if (tabs)
        m_tabResults.insert(page.name, m_tabFaults);
    return ok && m_saves > 0;
}

void LayoutCheck::fits_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("language");
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        for (const QString& language : m_languages)
            QTest::newRow(qPrintable(m_pages.at(i).name + QLatin1Char('/') + language)) << int(i) << language;
    }
}

void LayoutCheck::fits()
{
    QFETCH(int, page);
    QFETCH(QString, language);
    QVERIFY2(render(m_pages.at(page), language, true, language == m_tabLanguage), "the page was not built");
    QVERIFY2(m_fitFaults.isEmpty(), qPrintable(m_fitFaults.join(QLatin1Char('\n'))));
}

void LayoutCheck::tabOrder_data()
{
    QTest::addColumn<int>("page");
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        QTest::newRow(qPrintable(m_pages.at(i).name)) << int(i);
}

void LayoutCheck::tabOrder()
{
    if (!m_languages.contains(m_tabLanguage))
        QSKIP("Tab is tried in Armenian, which this run leaves out");
    QFETCH(int, page);
    const Page& shown = m_pages.at(page);
    // Built once already by its fits row, unless that was left out.
    if (!m_tabResults.contains(shown.name))
        QVERIFY2(render(shown, m_tabLanguage, false, true), "the page was not built");
    const QStringList faults = m_tabResults.value(shown.name);
    // The test's own message is cut at a length a long Tab chain passes: the whole of it goes to
    // the log.
    for (const QString& fault : faults)
        std::fprintf(stderr, "%s: %s\n", qPrintable(shown.name), qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

}  // namespace

CheckArgs parseCheckArgs(int argc, char* argv[], const QStringList& valueOptions)
{
    CheckArgs args;
    QStringList groups;
    QStringList wanted;
    args.testArgs << QString::fromLocal8Bit(argv[0]);
    auto& all = pages();
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if ((arg == QLatin1String("--group") || valueOptions.contains(arg)) && i + 1 < argc) {
            const QString value = QString::fromLocal8Bit(argv[++i]);
            (arg == QLatin1String("--group") ? groups : args.values[arg]) << value;
        } else if (std::any_of(all.begin(), all.end(), [&arg](const Page& p) { return p.name == arg; })) {
            wanted << arg;
        } else {
            args.testArgs << arg;  // QtTest's own (-o, -v2, a test function, ...)
        }
    }
    for (const Page& page : all) {
        if ((groups.isEmpty() || groups.contains(page.group)) && (wanted.isEmpty() || wanted.contains(page.name)))
            args.pages << page;
    }
    return args;
}

int runLayoutCheck(int argc, char* argv[])
{
    CheckArgs args = parseCheckArgs(argc, argv, {QStringLiteral("--lang")});
    const QStringList languages = args.values.value(QStringLiteral("--lang"));
    for (const QString& language : languages) {
        if (!kLanguages.contains(language)) {
            std::fprintf(stderr, "unknown language: %s\n", qPrintable(language));
            return 2;
        }
    }
    if (args.pages.isEmpty()) {
        std::fprintf(stderr, "no page in the groups or names given\n");
        return 2;
    }
    const bool appTextsWhole = args.testArgs.removeAll(QStringLiteral("--strict-texts")) > 0;
    LayoutCheck check(std::move(args.pages), languages.isEmpty() ? kLanguages : languages, appTextsWhole);
    return QTest::qExec(&check, args.testArgs);
}

}  // namespace screens

#include "layout_check_run.moc"
