/*
 * Holds the guide's texts as fixed tables, one per language, and joins them with sidebar icons on
 * request. guideSections() picks the table for the language code, walks it by index and asks
 * areaIcon() for the icon of the area at the same index. The area list and the text tables are
 * tied together by position alone, so a section added, removed or moved in one has to change in
 * all of them.
 */
#include "screens/home/guide_content.h"

#include "nav/app_nav.h"

#include <QMap>

#include <array>

namespace orvo {

namespace {

// Plain pointers to string literals, which lets the tables be constexpr; guideSections() makes the
// QStrings.
struct Text {
    const char* title;
    const char* body;
};

// Sizes the area list and the text tables alike. One entry too many does not compile, but one too
// few does: the remaining slots hold null pointers, which turn into an empty title and body or an
// icon lookup that finds nothing.
constexpr int kSections = 10;

// The sidebar areas the sections explain, in order; each lends its icon.
constexpr std::array<const char*, kSections> kAreas{"nav.main",       "nav.contacts",   "nav.customers", "nav.warehouse",
                                                    "nav.marketing",  "nav.comms",      "nav.automation", "nav.tasks",
                                                    "nav.media",      "nav.company"};

// Row order must follow kAreas, counted from 0: row 3 is Warehouse here and in the other
// languages, and kAreas[3] is "nav.warehouse".
constexpr std::array<Text, kSections> kEnglish{{
    {"Dashboard", "The dashboard shows your key numbers — contacts, customers, tasks and recent activity. Jump to any section from here."},
    {"Contacts", "Manage all contacts and leads. Add a contact, change its status, set the lead source, and import from the companies database."},
    {"Customers", "The full customer history in one place: customers, requests, orders, deliveries and transactions."},
    {"Warehouse", "Product catalog (categories and tags), warehouses, stock items, movements, transfers and locations."},
    {"Marketing", "Web pages, posts and the Campaigns group — ad, email, Viber and SMS campaigns. Plus message templates for email/SMS/Viber."},
    {"Communications", "Team chat, email inbox, social messages and phone calls in one unified space."},
    {"Automation", "Create automation rules, track their runs and review reports."},
    {"Tasks", "Manage customer-related and internal tasks with statuses and assignees."},
    {"Media library", "Images, videos, documents and other files, organized by category."},
    {"Company", "Company profile and settings (including custom fields), subscription, integrations, activity history, roles and users."},
}};

// Besides serving "hy", this table is the fallback for codes that have no table, so it has to stay
// complete.
constexpr std::array<Text, kSections> kArmenian{{
    {"Գլխավոր", "Վահանակը ցույց է տալիս հիմնական ցուցանիշները՝ կոնտակտներ, հաճախորդներ, առաջադրանքներ և վերջին ակտիվությունը։ Այստեղից կարող եք արագ անցնել ցանկացած բաժին։"},
    {"Կոնտակտներ", "Կառավարեք բոլոր կոնտակտներն ու լիդերը։ Ավելացրեք նոր կոնտակտ, փոխեք կարգավիճակը, սահմանեք լիդերի աղբյուրը և ներմուծեք ընկերությունների բազայից։"},
    {"Հաճախորդներ", "Հաճախորդների, հարցումների, պատվերների, առաքումների և գործարքների ամբողջական պատմությունը մեկ տեղում։"},
    {"Պահեստ", "Ապրանքների կատալոգ (կատեգորիաներ ու պիտակներ), պահեստներ, մնացորդներ, շարժեր, փոխանցումներ և տեղակայումներ։"},
    {"Մարքեթինգ", "Վեբ էջեր, գրառումներ և «Արշավներ» խումբը՝ գովազդային, Email, Viber և SMS արշավներ։ Ձևանմուշներ՝ Email/SMS/Viber հաղորդագրությունների համար։"},
    {"Հաղորդակցություն", "Թիմային չաթ, Email փոստարկղ, սոցցանցերի հաղորդագրություններ և հեռախոսազանգեր՝ մեկ միասնական տարածքում։"},
    {"Ավտոմատացում", "Ստեղծեք ավտոմատացման կանոններ, հետևեք կատարումներին և դիտեք հաշվետվությունները։"},
    {"Առաջադրանքներ", "Հաճախորդների հետ կապված և ներքին առաջադրանքների կառավարում՝ կարգավիճակներով և պատասխանատուներով։"},
    {"Մեդիադարան", "Նկարներ, տեսանյութեր, փաստաթղթեր և այլ ֆայլեր՝ դասակարգված կատեգորիաներով։"},
    {"Ընկերություն", "Ընկերության պրոֆիլ ու կարգավորումներ (այդ թվում՝ հատուկ դաշտեր), բաժանորդագրություն, ինտեգրումներ, ակտիվության պատմություն, դերեր և օգտատերեր։"},
}};

constexpr std::array<Text, kSections> kRussian{{
    {"Главная", "Панель показывает ключевые показатели — контакты, клиенты, задачи и недавнюю активность. Отсюда можно перейти в любой раздел."},
    {"Контакты", "Управляйте всеми контактами и лидами. Добавляйте контакт, меняйте статус, задавайте источник лида и импортируйте из базы компаний."},
    {"Клиенты", "Полная история клиента в одном месте: клиенты, запросы, заказы, доставки и транзакции."},
    {"Склад", "Каталог товаров (категории и теги), склады, остатки, движения, перемещения и локации."},
    {"Маркетинг", "Веб-страницы, публикации и группа «Кампании» — рекламные, email, Viber и SMS кампании. А также шаблоны email/SMS/Viber."},
    {"Коммуникации", "Командный чат, почтовый ящик, сообщения соцсетей и звонки в едином пространстве."},
    {"Автоматизация", "Создавайте правила автоматизации, отслеживайте запуски и просматривайте отчёты."},
    {"Задачи", "Управляйте задачами по клиентам и внутренними задачами со статусами и исполнителями."},
    {"Медиатека", "Изображения, видео, документы и другие файлы, упорядоченные по категориям."},
    {"Компания", "Профиль и настройки компании (включая пользовательские поля), подписка, интеграции, история активности, роли и пользователи."},
}};

// Compares only the entries that navTree() yields directly, without going into nested ones; the
// first equal key wins.
QString areaIcon(const QString& labelKey)
{
    for (const NavEntry& entry : navTree()) {
        if (entry.labelKey == labelKey)
            return entry.icon;
    }
    // A key that the sidebar no longer has ends here: the section is still listed, but with an
    // empty icon name.
    return QString();
}

}  // namespace

QList<GuideSection> guideSections(const QString& lang)
{
    // Built on the first call and kept for later ones. It can hold bare pointers because the
    // tables live as long as the program.
    static const QMap<QString, const std::array<Text, kSections>*> byLanguage{
        {QStringLiteral("hy"), &kArmenian}, {QStringLiteral("en"), &kEnglish}, {QStringLiteral("ru"), &kRussian}};
    // The default keeps the looked-up pointer from being null, so it can be dereferenced for any
    // code. The match is exact: "en" finds the English table, while "EN" or "en-US" gets the
    // Armenian one.
    const std::array<Text, kSections>& texts = *byLanguage.value(lang, &kArmenian);
    QList<GuideSection> sections;
    for (int i = 0; i < kSections; ++i) {
        // The fields are all QString, so a swapped order would still compile; it has to stay icon,
        // title, body as in GuideSection. The texts need fromUtf8() for their Armenian and
        // Cyrillic letters, while the area keys are plain ASCII.
        sections.append({areaIcon(QString::fromLatin1(kAreas[i])), QString::fromUtf8(texts[i].title),
                         QString::fromUtf8(texts[i].body)});
    }
    return sections;
}

}  // namespace orvo
