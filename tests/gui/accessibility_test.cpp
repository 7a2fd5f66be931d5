// What a screen reader reads of the windows: the role, name and description
// of every control a user can reach, states that follow the controls, the
// captions as labels of their fields, the page tabs and the About window's
// links.

#include "gui/about_window.h"
#include "gui/announcement.h"
#include "gui/caption_label.h"
#include "gui/labeled_edit.h"
#include "tests/gui/window_fixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <map>
#include <set>
#include <string>

namespace anketer::testing {
namespace {

using Role = QAccessible::Role;

// Drives the windows through the shared fixture and reads them back through Qt's accessibility
// interfaces, as assistive software would. Controls are looked up by object name, turned into
// interfaces by accessible(), and compared with literal Russian texts. The Reachable table is used
// in both directions: its rows are looked up in the window, and the window's focusable components
// are looked up in it. Tests of changing state send keys, clicks or press actions first and then
// read the interfaces again. The last test builds an About window of its own and needs no fixture.
QAccessibleInterface *accessible(QObject *object)
{
    // Qt caches the interface and owns it, so callers must not delete it, and asking twice for one
    // object gives the same pointer. A null object or one without an interface yields nullptr,
    // which is why several tests assert before they dereference.
    return QAccessible::queryAccessibleInterface(object);
}

// A missing interface gives a visible marker text instead of a crash, so a comparison with an
// expected name fails with a message that shows the cause.
QString nameOf(QAccessibleInterface *face)
{
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// Adds nothing to the fixture; GoogleTest takes the suite name from the class, so these tests are
// reported under a name of their own.
class AccessibilityTest : public WindowTest {};

// One row of the table below. The texts are UTF-8 literals and must go through QString::fromUtf8
// before they are compared.
struct Expected {
    // The widget's object name. It serves as the lookup key for get() and is matched against
    // objectName() in the reverse check, so renaming a widget means changing its row.
    const char *control;
    // The role follows the kind of widget, not its content: date edits are expected as SpinBox,
    // just like the number boxes, because QDateEdit is built on QAbstractSpinBox.
    Role role;
    // May repeat only across pages: "Фамилия, Имя" names both lbedBrotherName and lbedFriendName,
    // while two birth dates on one page need a prefix such as "Отец:" or "Мать:" to stay distinct.
    const char *name;
    // A row that leaves this out is still checked: the control's description is compared with the
    // default, so a description added to a widget has to be added here too.
    const char *description = "";
};

// Every control a user can reach, page by page: the toolbar and the bottom
// bar first. A picture button's hint is also its tooltip, so its description.
const Expected Reachable[] = {
    {"bbAbout", Role::Button, "О программе...", "О программе..."},
    {"bbExit", Role::Button, "Закрыть", "Закрыть"},
    {"bbNew", Role::Button, "Новая анкета", "Новая анкета"},
    {"bbOpen", Role::Button, "Открыть анкету...", "Открыть анкету..."},
    {"bbSave", Role::Button, "Сохранить", "Сохранить"},
    {"bbSaveAs", Role::Button, "Сохранить как...", "Сохранить как..."},
    {"bbPrev", Role::Button, "Назад", "Назад"},
    {"bbNext", Role::Button, "Вперед", "Вперед"},
    {"dtpDate", Role::SpinBox, "Дата заполнения"},

    {"lbedSurname", Role::EditableText, "Фамилия"},
    {"lbedName", Role::EditableText, "Имя"},
    {"lbedPatronymic", Role::EditableText, "Отчество"},
    {"lbedFormerNames", Role::EditableText, "Предыдущие", "Предыдущие фамилии"},
    {"dtpBirthday", Role::SpinBox, "Дата"},
    {"lbedBurnPlace", Role::EditableText, "Место"},
    {"chbxArmy", Role::CheckBox, "Проходил", "Отметка делает доступным поле «Год прохождения»"},
    {"lbedArmy", Role::EditableText, "Год прохождения"},
    {"cbxFamilyStatus", Role::ComboBox, "Семейное положение"},

    {"lbedHomeIndex", Role::EditableText, "Домашний: индекс"},
    {"lbedHomeAddress", Role::EditableText, "Домашний: адрес"},
    {"lbedRealIndex", Role::EditableText, "Фактический: индекс", "(если отличается от прописки)"},
    {"lbedRealAddress", Role::EditableText, "Фактический: адрес", "(если отличается от прописки)"},
    {"lbedRealPhone", Role::EditableText, "реальный"},
    {"lbedRegisterPhone", Role::EditableText, "по прописке"},
    {"lbedResponsiblePerson", Role::EditableText, "Ответственное лицо в ваше отсутствие"},
    {"lbedRegistered", Role::EditableText, "прописан с"},

    {"lbedJob", Role::EditableText, "Должность"},
    {"lbedJobYear", Role::EditableText, "С какого года работаете или учитесь"},
    {"lbedYearPay", Role::EditableText, "Годовой заработок"},
    {"lbedFirmPhone", Role::EditableText, "Телефон", "Телефон работы или учебы"},
    {"lbedFirmFax", Role::EditableText, "Факс"},
    {"lbedFirmEMail", Role::EditableText, "E-mail"},
    {"lbedFirmName", Role::EditableText, "Название фирмы",
     "Работодатель (название фирмы) или место учебы"},
    {"lbedFirmAddress", Role::EditableText, "Адрес", "Адрес работы или учебы"},
    {"lbedIfNoJob", Role::EditableText, "Если вы не работаете, кто и как оплачивает вашу поездку"},

    {"lbedPartnerName", Role::EditableText, "Фамилия, Имя супруга(и)"},
    {"dtpPartnerBirthday", Role::SpinBox, "Супруг(а): дата рождения"},
    {"lbedPartnerFormerName", Role::EditableText, "Бывшая фамилия"},
    {"lbedPartnerRealAddress", Role::EditableText, "Домашний адрес (фактический)"},
    {"chbxPartnerWithYou", Role::CheckBox, "Супруг(а): едет с вами"},
    {"lbedChildName", Role::EditableText, "Фамилия, Имя ребенка"},
    {"dtpChildBirthday", Role::SpinBox, "Ребенок: дата рождения"},
    {"lbedChildPartner", Role::EditableText, "Если состоит в браке, то ФИО супруга(и)"},
    {"seChildChildrenCount", Role::SpinBox, "Количество детей"},
    {"chbxChildWithYou", Role::CheckBox, "Ребенок: едет с вами"},
    {"bbChildAdd", Role::Button, "Добавить ребенка", "Добавить"},
    {"bbChildDelete", Role::Button, "Удалить ребенка", "Удалить"},
    {"bbChildEdit", Role::Button, "Исправить сведения о ребенке", "Исправить"},
    {"lvChildren", Role::Table, "Сведения о детях"},

    {"lbedBrotherName", Role::EditableText, "Фамилия, Имя"},
    {"dtpBrotherBirthday", Role::SpinBox, "Дата рождения"},
    {"lbedBrotherPartner", Role::EditableText, "Если состоит в браке, то ФИО супруга"},
    {"seBrotherChildrenCount", Role::SpinBox, "Количество детей"},
    {"chbxBrotherWithYou", Role::CheckBox, "Едет с вами"},
    {"bbBrotherAdd", Role::Button, "Добавить брата или сестру", "Добавить"},
    {"bbBrotherDelete", Role::Button, "Удалить брата или сестру", "Удалить"},
    {"bbBrotherEdit", Role::Button, "Исправить сведения о брате или сестре", "Исправить"},
    {"lvBrothers", Role::Table, "Сведения о ваших братьях и сестрах"},

    {"lbedFatherName", Role::EditableText, "Фамилия, Имя отца"},
    {"dtpFatherBirthday", Role::SpinBox, "Отец: дата рождения"},
    {"chbxFatherDead", Role::CheckBox, "Умер", "Отметка делает доступным поле «Отец: дата смерти»"},
    {"dtpFatherDeathday", Role::SpinBox, "Отец: дата смерти"},
    {"lbedFatherAddress", Role::EditableText, "Отец: домашний адрес (фактический)"},
    {"lbedMotherName", Role::EditableText, "Фамилия, Имя матери"},
    {"dtpMotherBirthday", Role::SpinBox, "Мать: дата рождения"},
    {"chbxMotherDead", Role::CheckBox, "Умерла",
     "Отметка делает доступным поле «Мать: дата смерти»"},
    {"dtpMotherDeathday", Role::SpinBox, "Мать: дата смерти"},
    {"lbedMotherAddress", Role::EditableText, "Мать: домашний адрес (фактический)"},
    {"chbxFatherWithYou", Role::CheckBox, "Отец: едет с вами"},
    {"chbxMotherWithYou", Role::CheckBox, "Мать: едет с вами"},

    {"lbedFriendName", Role::EditableText, "Фамилия, Имя"},
    {"dtpFriendBirthday", Role::SpinBox, "Дата рождения"},
    {"bbFriendAdd", Role::Button, "Добавить коллегу или друга", "Добавить"},
    {"bbFriendDelete", Role::Button, "Удалить коллегу или друга", "Удалить"},
    {"bbFriendEdit", Role::Button, "Исправить сведения о коллеге или друге", "Исправить"},
    {"lvFriends", Role::Table, "Друзья, коллеги, едущие с вами в поездку"},

    // The page's notice is read with its first field.
    {"dtpVisaStart", Role::SpinBox, "Пребыванили с",
     "Финляндия, Швеция, Дания, Норвегия, Франция, Германия, Италия, Испания, Бельгия, "
     "Нидерланды, Люксембург, Португалия, Греция, Австрия, Исландия. Если вы ранее посещали "
     "одну из этих стран или запрашивали туристическую визу на въезд (или вид на жительство, "
     "разрешение на работу), укажите следующую информацию (даже если вы не воспользовались "
     "визой или вам было отказано)."},
    {"dtpVisaEnd", Role::SpinBox, "по"},
    {"cbxCountry", Role::ComboBox, "Страна"},
    {"dtpVisaDate", Role::SpinBox, "Когда запрашивали"},
    {"lbedVisaType", Role::EditableText, "(тип визы)"},
    {"lbedCountryWhere", Role::EditableText, "В консульстве какой страны и где"},
    {"bbCountryAdd", Role::Button, "Добавить поездку", "Добавить"},
    {"bbCountryDelete", Role::Button, "Удалить поездку", "Удалить"},
    {"bbCountryEdit", Role::Button, "Исправить сведения о поездке", "Исправить"},
    {"lvCountries", Role::Table, "Данные о предыдущих поездках"},
};

TEST_F(AccessibilityTest, EveryReachableControlHasItsRoleNameAndDescription)
{
    // Filled while the rows are walked, so that the second loop can tell which of the window's
    // controls no row mentions.
    std::set<std::string> listed;
    for (const Expected &expected : Reachable) {
        SCOPED_TRACE(expected.control);
        listed.insert(expected.control);
        QAccessibleInterface *face = accessible(get(expected.control));
        // An assertion, since the next lines dereference the pointer. It ends the whole test, so
        // rows after a control without an interface are not reached in that run.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), expected.role);
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(expected.name));
        EXPECT_EQ(face->text(QAccessible::Description), QString::fromUtf8(expected.description));
    }
    // A control that takes the focus and is missing above has gone unnamed.
    for (QObject *component : window->components()) {
        // components() hands out plain QObjects; one that is not a widget becomes null here and is
        // skipped.
        auto *widget = qobject_cast<QWidget *>(component);
        // Reachable means a focus policy other than NoFocus. Visibility and enabled state play no
        // part, so a control that is disabled or on a page not shown needs a row as well.
        if (widget && widget->focusPolicy() != Qt::NoFocus) {
            EXPECT_TRUE(listed.count(str(widget->objectName()))) << str(widget->objectName());
        }
    }
}

TEST_F(AccessibilityTest, NoTwoControlsOfOnePageShareAName)
{
    // Keyed by page number; operator[] creates the empty set when a page is met for the first
    // time.
    std::map<int, std::set<QString>> namesOnPage;
    for (QObject *component : window->components()) {
        auto *widget = qobject_cast<QWidget *>(component);
        if (!widget || widget->focusPolicy() == Qt::NoFocus)
            continue;
        const QString name = nameOf(accessible(widget));
        EXPECT_FALSE(name.isEmpty()) << str(widget->objectName());
        // insert() reports false in second when the name is already in the page's set, so the
        // failure is reported on the later of the two controls that share it.
        EXPECT_TRUE(namesOnPage[pageOf(qPrintable(widget->objectName()))].insert(name).second)
            << str(name) << " on " << str(widget->objectName());
    }
}

TEST_F(AccessibilityTest, StatesAndValuesFollowTheControls)
{
    // Both interfaces are fetched once and read before and after the key press; state() is asked
    // afresh each time, so the same pointers show the change.
    QAccessibleInterface *army = accessible(get("chbxArmy"));
    QAccessibleInterface *year = accessible(get("lbedArmy"));
    // The starting point matters: Space toggles, so the box has to be clear for the press to tick
    // it and enable the year.
    EXPECT_FALSE(army->state().checked);
    EXPECT_TRUE(year->state().disabled);
    get("chbxArmy")->setFocus();
    // press() is given no widget, so the box must have been focused first.
    press(Qt::Key_Space);
    EXPECT_TRUE(army->state().checked);
    EXPECT_FALSE(year->state().disabled);

    // A date reads as the text shown; a drop-down list keeps its name and
    // gives the item chosen as its value.
    auto *birthday = get<QDateEdit>("dtpBirthday");
    birthday->setFocus();
    // The arrow key steps whichever section is selected; choosing the day makes Up change the day
    // and not the month or year.
    birthday->setSelectedSection(QDateTimeEdit::DaySection);
    press(Qt::Key_Up);
    // Compared with the widget's own text rather than a fixed date, so the test does not depend on
    // the date the field starts with.
    EXPECT_EQ(accessible(birthday)->text(QAccessible::Value), birthday->text());
    auto *status = get<QComboBox>("cbxFamilyStatus");
    status->setFocus();
    press(Qt::Key_Down);
    // Down moves a closed list on by one entry, from 0 to 1. The texts below belong to entry 1, so
    // with another index they would mean nothing.
    ASSERT_EQ(status->currentIndex(), 1);
    EXPECT_EQ(nameOf(accessible(status)), u"Семейное положение"_qs);
    EXPECT_EQ(accessible(status)->text(QAccessible::Value), u"замужем/женат"_qs);
    // The chosen item must also be readable through the text interface, a separate route from the
    // Value text; the range from 0 to characterCount() covers the whole of it.
    QAccessibleTextInterface *shown = accessible(status)->textInterface();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(0, shown->characterCount()), u"замужем/женат"_qs);
}

// A check box that makes a field available controls it, and says when it
// is ticked or cleared whether the field is available now.
TEST_F(AccessibilityTest, ACheckBoxControlsTheFieldItMakesAvailable)
{
    const struct {
        const char *box;
        const char *field;
        const char *name;
    } switches[] = {
        {"chbxArmy", "lbedArmy", "Год прохождения"},
        {"chbxFatherDead", "dtpFatherDeathday", "Отец: дата смерти"},
        {"chbxMotherDead", "dtpMotherDeathday", "Мать: дата смерти"},
    };
    for (const auto &s : switches) {
        SCOPED_TRACE(s.box);
        // The boxes are not all on one page, so the page that holds the box is brought up before
        // the mouse click is sent to it.
        window->setActivePage(pageOf(s.box));
        QAccessibleInterface *box = accessible(get(s.box));
        const auto controlled = box->relations(QAccessible::Controlled);
        ASSERT_EQ(controlled.size(), 1);
        // Comparing pointers is enough here, because Qt keeps a single cached interface for each
        // object.
        EXPECT_EQ(controlled.first().first, accessible(get(s.field)));
        // The order follows the clicks: the box starts clear, so the first click ticks it and
        // announces "доступно", and the second clears it and announces "недоступно".
        for (const char *told : {"Поле «%1» доступно", "Поле «%1» недоступно"}) {
            QTest::mouseClick(get(s.box), Qt::LeftButton);
            // Two passes of the event loop, so that work queued by the click, and work which that
            // in turn queues, can run before the announcement is read.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            ASSERT_NE(lastAnnouncement(), nullptr);
            EXPECT_EQ(str(lastAnnouncement()->text(QAccessible::Name)),
                      str(QString::fromUtf8(told).arg(QString::fromUtf8(s.name))));
            // The search is for the longer word because "недоступно" contains "доступно"; looking
            // for the shorter one would match both messages. For the first message nothing is
            // found, so the field must be enabled.
            EXPECT_EQ(get(s.field)->isEnabled(),
                      std::string_view(told).find("недоступно") == std::string_view::npos);
        }
    }
}

TEST_F(AccessibilityTest, CaptionsAreLabelsOfTheirFields)
{
    const struct {
        const char *field;
        const char *label; // a separate label; nullptr for a labelled edit's own
        const char *text;
    } cases[] = {
        {"lbedSurname", nullptr, "Фамилия"},
        {"lbedChildPartner", nullptr, "Если состоит в браке, то ФИО супруга(и)"},
        {"dtpBirthday", "lbBirthday", "Дата"},
        {"dtpDate", "lbDate", "Дата заполнения"},
        {"seChildChildrenCount", "lbChildChildrenCount", "Количество детей"},
        {"cbxCountry", "lbCountry", "Страна"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        QWidget *field = get(c.field);
        // A row without a label must name a LabeledEdit, whose caption is its own inner label; for
        // any other widget the cast gives null.
        QWidget *label = c.label ? get(c.label) : qobject_cast<LabeledEdit *>(field)->editLabel();
        QAccessibleInterface *face = accessible(label);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), Role::StaticText);
        EXPECT_EQ(nameOf(face), QString::fromUtf8(c.text));
        // The label is asked, not the field. In Qt's terms the returned object is the one
        // labelled, so it must be the field itself, and exactly one.
        const auto relations = face->relations(QAccessible::Labelled);
        ASSERT_EQ(relations.size(), 1);
        EXPECT_EQ(relations.front().first->object(), field);
        EXPECT_EQ(relations.front().second, QAccessible::Labelled);
    }
}

TEST_F(AccessibilityTest, TheNameHeaderReadsTheFullName)
{
    typeText(get("lbedSurname"), u"Петров"_qs);
    typeText(get("lbedName"), u"Иван"_qs);
    QAccessibleInterface *header = accessible(get("lbFullName"));
    EXPECT_EQ(header->role(), Role::StaticText);
    EXPECT_EQ(nameOf(header), get<CaptionLabel>("lbFullName")->caption());
    // Agreement with the caption alone would not show that the typed words arrived, so the surname
    // and name are checked too, in that order. What follows them is left open.
    EXPECT_TRUE(nameOf(header).startsWith(u"Петров Иван"_qs)) << str(nameOf(header));
}

TEST_F(AccessibilityTest, ThePageControlIsAListOfPageTabs)
{
    // In page order: the index of a caption is also the index of its tab and of its page.
    const char *const captions[] = {
        "Информация",    "Адрес",    "Учеба/Работа",   "Супруг(а)/Дети",
        "Братья/Сестры", "Родители", "Коллеги/Друзья", "Предыдущие поездки"};
    QAccessibleInterface *list = accessible(&window->pages());
    EXPECT_EQ(list->role(), Role::PageTabList);
    // Asserted before the loop, which asks for children 0 to 7.
    ASSERT_EQ(list->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface *tab = list->child(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), Role::PageTab);
        EXPECT_EQ(nameOf(tab), QString::fromUtf8(captions[i]));
        EXPECT_EQ(list->indexOfChild(tab), i);
        EXPECT_EQ(tab->parent(), list);
        // The current tab is told by the selected state alone; even tab 0, which is selected when
        // the window opens, must not count as checked.
        EXPECT_FALSE(tab->state().checked);
        EXPECT_EQ(tab->state().selected, i == 0);
        // Each tab holds its page, and the page knows its tab.
        ASSERT_EQ(tab->childCount(), 1);
        EXPECT_EQ(tab->child(0)->object(), window->pages().page(i));
        EXPECT_EQ(tab->child(0)->parent(), tab);
    }

    // Pressing a tab through the interface shows its page, as a click does.
    QAccessibleInterface *parents = list->child(5);
    ASSERT_NE(parents->actionInterface(), nullptr);
    EXPECT_TRUE(parents->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    parents->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window->activePageIndex(), 5);
    EXPECT_TRUE(parents->state().selected);
    // The selection has to move, not grow: the first tab gives it up when the sixth takes it.
    EXPECT_FALSE(list->child(0)->state().selected);
}

TEST(AboutWindowAccessibility, TextsLinksAndTheDefaultButton)
{
    AboutWindow about;
    std::vector<QUrl> opened;
    // Replaces the opener with one that records the address, so pressing a link leaves a trace to
    // compare and starts no browser or mail program from the test.
    about.setUrlOpener([&](const QUrl &url) { opened.push_back(url); });

    // The name is the text shown and the target is the URL opened. For the mail link the two
    // differ, and the description must carry the target.
    const struct {
        const char *link;
        QString name;
        QString target;
    } links[] = {
        {"lbSite", u"https://anketer.example.org/"_qs, u"https://anketer.example.org/"_qs},
        {"lbemail", u"e-mail: anketer@example.org"_qs, u"mailto:anketer@example.org"_qs},
    };
    for (const auto &link : links) {
        SCOPED_TRACE(link.link);
        QAccessibleInterface *face = accessible(about.findChild<QWidget *>(link.link));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), Role::Link);
        EXPECT_EQ(nameOf(face), link.name);
        EXPECT_EQ(face->text(QAccessible::Description), link.target);
        ASSERT_NE(face->actionInterface(), nullptr);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // back() on an empty vector is undefined, hence the assertion. The vector is not cleared
        // between links, so for the second one it is the comparison of the last entry that proves
        // its press worked.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back().toString(), link.target);
    }

    QAccessibleInterface *ok = accessible(about.findChild<QPushButton *>("bbOk"));
    EXPECT_EQ(nameOf(ok), u"OK"_qs);
    EXPECT_TRUE(ok->state().defaultButton);
    EXPECT_EQ(nameOf(accessible(about.findChild<QWidget *>("lbTitle"))), u"Anketer"_qs);
    QAccessibleInterface *credits = accessible(about.findChild<QPlainTextEdit *>("memAbout"));
    // Asserted because the text is read through this pointer twice below. Only the opening words
    // are compared, so the rest of the credits can change freely.
    ASSERT_NE(credits->textInterface(), nullptr);
    EXPECT_TRUE(credits->textInterface()
                    ->text(0, credits->textInterface()->characterCount())
                    .startsWith(u"Anketer — программа"_qs));
}

} // namespace
} // namespace anketer::testing
