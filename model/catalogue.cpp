#include "model/catalogue.h"

#include "model/date_text.h"
#include "model/name_index.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace anketer {

namespace {

constexpr auto Left = LabelPosition::Left;
constexpr auto Above = LabelPosition::Above;
using K = ComponentKind;

// A page's client area inside pcPages: below the row of tab buttons, 4 pixels in
// from each side; the title strip and the group boxes are placed in it.
constexpr int PageLeft = 4, PageTop = 27, PageWidth = 764, PageHeight = 301;

constexpr char TripsNoticeText[] =
    "Финляндия, Швеция, Дания, Норвегия, Франция, Германия, Италия, Испания, Бельгия, "
    "Нидерланды, Люксембург, Португалия, Греция, Австрия, Исландия. Если вы ранее посещали "
    "одну из этих стран или запрашивали туристическую визу на въезд (или вид на жительство, "
    "разрешение на работу), укажите следующую информацию (даже если вы не воспользовались "
    "визой или вам было отказано).";

// The four list views' columns: caption, width, alignment, the editor whose
// value a row takes into the column, how the text is made, and the column's
// Latin line on the printed copy.
// clang-format off
constexpr ListColumn ChildrenColumns[] = {
    {"Фамилия, Имя ребенка", 164, ColumnAlignment::Left, "lbedChildName", ColumnEncoding::TrimmedText, LatinLine::Capitals},
    {"Дата рождения", 96, ColumnAlignment::Centre, "dtpChildBirthday", ColumnEncoding::DateText, LatinLine::AsTyped},
    {"ФИО супруга(и)", 282, ColumnAlignment::Left, "lbedChildPartner", ColumnEncoding::Text, LatinLine::Capitals},
    {"Кол-во детей", 91, ColumnAlignment::Centre, "seChildChildrenCount", ColumnEncoding::Count, LatinLine::AsTyped},
    {"Едет с вами", 80, ColumnAlignment::Centre, "chbxChildWithYou", ColumnEncoding::YesNo, LatinLine::None},
};
constexpr ListColumn BrothersColumns[] = {
    {"Фамилия, Имя", 164, ColumnAlignment::Left, "lbedBrotherName", ColumnEncoding::TrimmedText, LatinLine::Capitals},
    {"Дата рождения", 96, ColumnAlignment::Centre, "dtpBrotherBirthday", ColumnEncoding::DateText, LatinLine::AsTyped},
    {"ФИО супруга", 282, ColumnAlignment::Centre, "lbedBrotherPartner", ColumnEncoding::Text, LatinLine::Capitals},
    {"Кол-во детей", 91, ColumnAlignment::Centre, "seBrotherChildrenCount", ColumnEncoding::Count, LatinLine::AsTyped},
    {"Едет с вами", 80, ColumnAlignment::Centre, "chbxBrotherWithYou", ColumnEncoding::YesNo, LatinLine::None},
};
constexpr ListColumn FriendsColumns[] = {
    {"Фамилия, Имя", 319, ColumnAlignment::Left, "lbedFriendName", ColumnEncoding::TrimmedText, LatinLine::Capitals},
    {"Дата рождения", 94, ColumnAlignment::Centre, "dtpFriendBirthday", ColumnEncoding::DateText, LatinLine::AsTyped},
};
constexpr ListColumn CountriesColumns[] = {
    {"Пребывали с", 92, ColumnAlignment::Left, "dtpVisaStart", ColumnEncoding::DateText, LatinLine::AsTyped},
    {"по", 96, ColumnAlignment::Centre, "dtpVisaEnd", ColumnEncoding::DateText, LatinLine::AsTyped},
    {"Страна", 112, ColumnAlignment::Centre, "cbxCountry", ColumnEncoding::CountryText, LatinLine::Capitals},
    {"Когда", 96, ColumnAlignment::Centre, "dtpVisaDate", ColumnEncoding::DateText, LatinLine::AsTyped},
    {"(тип визы)", 120, ColumnAlignment::Centre, "lbedVisaType", ColumnEncoding::Text, LatinLine::AsTyped},
    {"В консульстве какой страны и где", 229, ColumnAlignment::Centre, "lbedCountryWhere", ColumnEncoding::Text, LatinLine::Capitals},
};
// clang-format on

// The item order is part of the file format: a drop-down list saves an index.
constexpr const char *FamilyStatusItems[] = {
    "не замужем/не женат", "замужем/женат", "разведен(а)", "в гражданском браке", "вдова(ец)",
};
constexpr const char *CountryItems[] = {
    "Финляндия",  "Швеция",     "Дания",   "Норвегия", "Франция",
    "Германия",   "Италия",     "Испания", "Бельгия",  "Нидерланды",
    "Люксембург", "Португалия", "Греция",  "Австрия",  "Исландия",
};

// Component order: each container directly before its contents. The rows with
// tag -1 are, in this order, the records of every questionnaire file.
// clang-format off
constexpr CatalogueEntry Entries[] = {
    {.name = "sbInfo", .kind = K::StatusBar,
     .left = 0, .top = 427, .width = 772, .height = 19},

    // Toolbar: picture buttons that Tab never reaches.
    {.name = "pnTop", .kind = K::Panel,
     .left = 0, .top = 0, .width = 772, .height = 29, .tabOrder = 0},
    {.name = "bbAbout", .kind = K::BitBtn, .container = "pnTop",
     .left = 720, .top = 2, .width = 25, .height = 25, .hint = "О программе..."},
    {.name = "bbExit", .kind = K::BitBtn, .container = "pnTop",
     .left = 744, .top = 2, .width = 25, .height = 25, .hint = "Закрыть"},
    {.name = "bbNew", .kind = K::BitBtn, .container = "pnTop",
     .left = 8, .top = 2, .width = 25, .height = 25, .hint = "Новая анкета"},
    {.name = "bbOpen", .kind = K::BitBtn, .container = "pnTop",
     .left = 32, .top = 2, .width = 25, .height = 25, .hint = "Открыть анкету..."},
    {.name = "bbSave", .kind = K::BitBtn, .container = "pnTop",
     .left = 56, .top = 2, .width = 25, .height = 25, .hint = "Сохранить"},
    {.name = "bbSaveAs", .kind = K::BitBtn, .container = "pnTop",
     .left = 80, .top = 2, .width = 25, .height = 25, .hint = "Сохранить как..."},

    // Bottom bar: the date of filling and the page buttons, none a Tab stop.
    {.name = "pnBottom", .kind = K::Panel,
     .left = 0, .top = 389, .width = 772, .height = 38, .tabOrder = 3},
    {.name = "lbDate", .kind = K::Label, .container = "pnBottom",
     .left = 48, .top = 14, .width = 89, .height = 13, .text = "&Дата заполнения",
     .focusTarget = "dtpDate"},
    {.name = "bvBevel1", .kind = K::Bevel, .container = "pnBottom",
     .left = 0, .top = 0, .width = 772, .height = 17},
    {.name = "bbPrev", .kind = K::BitBtn, .container = "pnBottom",
     .left = 696, .top = 8, .width = 33, .height = 25, .hint = "Назад"},
    {.name = "bbNext", .kind = K::BitBtn, .container = "pnBottom",
     .left = 728, .top = 8, .width = 33, .height = 25, .hint = "Вперед"},
    {.name = "dtpDate", .kind = K::DateTimePicker, .tag = -1, .container = "pnBottom",
     .left = 144, .top = 10, .width = 89, .height = 21},

    {.name = "pcPages", .kind = K::PageControl,
     .left = 0, .top = 57, .width = 772, .height = 332, .tabOrder = 2},

    // Page 1.
    {.name = "tsPersonalInfo", .kind = K::TabSheet, .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Информация", .tabAdvance = true},
    {.name = "stPersonalInfo", .kind = K::StaticText, .container = "tsPersonalInfo",
     .left = 0, .top = 0, .width = PageWidth, .height = 20, .text = "Персональная информация",
     .fontPixels = 13, .bold = true},
    {.name = "gbxName", .kind = K::GroupBox, .container = "tsPersonalInfo",
     .left = 16, .top = 32, .width = 361, .height = 137, .tabOrder = 1, .text = "Ф.И.О."},
    {.name = "lbedSurname", .kind = K::LabeledEdit, .tag = -1, .container = "gbxName",
     .left = 84, .top = 20, .width = 260, .height = 21, .tabOrder = 0, .text = "Ф&амилия",
     .labelPosition = Left, .limit = 40,
     .latin = LatinLine::Capitals, .family = FamilyShare::Suggested},
    {.name = "lbedName", .kind = K::LabeledEdit, .tag = -1, .container = "gbxName",
     .left = 84, .top = 48, .width = 260, .height = 21, .tabOrder = 1, .text = "Имя",
     .labelPosition = Left, .limit = 40,
     .latin = LatinLine::Capitals},
    {.name = "lbedPatronymic", .kind = K::LabeledEdit, .tag = -1, .container = "gbxName",
     .left = 84, .top = 76, .width = 260, .height = 21, .tabOrder = 2, .text = "Отчество",
     .labelPosition = Left, .limit = 40,
     .latin = LatinLine::Capitals},
    {.name = "lbedFormerNames", .kind = K::LabeledEdit, .tag = -1, .container = "gbxName",
     .left = 84, .top = 104, .width = 260, .height = 21, .tabOrder = 3, .text = "Предыдущие",
     .hint = "Предыдущие фамилии", .labelPosition = Left, .limit = 40,
     .latin = LatinLine::Capitals},
    {.name = "gbxBirth", .kind = K::GroupBox, .container = "tsPersonalInfo",
     .left = 16, .top = 176, .width = 361, .height = 81, .tabOrder = 2, .text = "Рождение"},
    {.name = "lbBirthday", .kind = K::Label, .container = "gbxBirth",
     .left = 55, .top = 24, .width = 26, .height = 13, .text = "Да&та",
     .focusTarget = "dtpBirthday"},
    {.name = "dtpBirthday", .kind = K::DateTimePicker, .tag = -1, .container = "gbxBirth",
     .left = 84, .top = 20, .width = 89, .height = 21, .tabOrder = 0,
     .notInFuture = true},
    // "Burn" (for birth) is how files spell this name: kept, or old files break.
    {.name = "lbedBurnPlace", .kind = K::LabeledEdit, .tag = -1, .container = "gbxBirth",
     .left = 84, .top = 48, .width = 260, .height = 21, .tabOrder = 1, .text = "Место",
     .labelPosition = Left, .limit = 80,
     .latin = LatinLine::Capitals},
    {.name = "gbxArmy", .kind = K::GroupBox, .container = "tsPersonalInfo",
     .left = 390, .top = 32, .width = 177, .height = 77, .tabOrder = 3,
     .text = "Служба в армии"},
    {.name = "chbxArmy", .kind = K::CheckBox, .tag = -1, .container = "gbxArmy",
     .left = 16, .top = 20, .width = 89, .height = 17, .tabOrder = 0, .text = "П&роходил"},
    {.name = "lbedArmy", .kind = K::LabeledEdit, .tag = -1, .container = "gbxArmy",
     .left = 111, .top = 44, .width = 49, .height = 21, .tabOrder = 1,
     .text = "Год прохождения", .labelPosition = Left, .limit = 40, .startsDisabled = true},
    {.name = "gbxFamilyStatus", .kind = K::GroupBox, .container = "tsPersonalInfo",
     .left = 390, .top = 116, .width = 177, .height = 53, .tabOrder = 4,
     .text = "Семейное &положение"},
    {.name = "cbxFamilyStatus", .kind = K::ComboBox, .tag = -1,
     .container = "gbxFamilyStatus",
     .left = 16, .top = 20, .width = 145, .height = 21, .tabOrder = 0,
     .items = FamilyStatusItems},

    // Page 2.
    {.name = "tsAddress", .kind = K::TabSheet, .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Адрес", .tabAdvance = true},
    {.name = "stAddress", .kind = K::StaticText, .container = "tsAddress",
     .left = 0, .top = 0, .width = PageWidth, .height = 20, .text = "Адресные данные",
     .fontPixels = 13, .bold = true},
    {.name = "gbxHomeAddress", .kind = K::GroupBox, .container = "tsAddress",
     .left = 16, .top = 32, .width = 583, .height = 81, .tabOrder = 1, .text = "Домашний"},
    {.name = "lbedHomeIndex", .kind = K::LabeledEdit, .tag = -1,
     .container = "gbxHomeAddress",
     .left = 84, .top = 20, .width = 117, .height = 21, .tabOrder = 0, .text = "&индекс",
     .labelPosition = Left, .limit = 6,
     .family = FamilyShare::Kept},
    {.name = "lbedHomeAddress", .kind = K::LabeledEdit, .tag = -1,
     .container = "gbxHomeAddress",
     .left = 84, .top = 48, .width = 481, .height = 21, .tabOrder = 1, .text = "адрес",
     .labelPosition = Left, .limit = 80,
     .family = FamilyShare::Kept},
    {.name = "gbxRealAddress", .kind = K::GroupBox, .container = "tsAddress",
     .left = 16, .top = 120, .width = 583, .height = 81, .tabOrder = 2,
     .text = "Фактический"},
    {.name = "lbedRealIndex", .kind = K::LabeledEdit, .tag = -1,
     .container = "gbxRealAddress",
     .left = 84, .top = 20, .width = 117, .height = 21, .tabOrder = 0, .text = "и&ндекс",
     .hint = "(если отличается от прописки)", .labelPosition = Left, .limit = 6,
     .family = FamilyShare::Kept},
    {.name = "lbedRealAddress", .kind = K::LabeledEdit, .tag = -1,
     .container = "gbxRealAddress",
     .left = 84, .top = 48, .width = 481, .height = 21, .tabOrder = 1, .text = "адрес",
     .hint = "(если отличается от прописки)", .labelPosition = Left, .limit = 80,
     .family = FamilyShare::Kept},
    {.name = "gbxPhone", .kind = K::GroupBox, .container = "tsAddress",
     .left = 16, .top = 208, .width = 217, .height = 81, .tabOrder = 3,
     .text = "Домашний телефон"},
    {.name = "lbedRealPhone", .kind = K::LabeledEdit, .tag = -1, .container = "gbxPhone",
     .left = 84, .top = 20, .width = 117, .height = 21, .tabOrder = 0, .text = "&реальный",
     .labelPosition = Left, .limit = 16,
     .family = FamilyShare::Kept},
    {.name = "lbedRegisterPhone", .kind = K::LabeledEdit, .tag = -1,
     .container = "gbxPhone",
     .left = 84, .top = 48, .width = 117, .height = 21, .tabOrder = 1, .text = "по прописке",
     .labelPosition = Left, .limit = 16,
     .family = FamilyShare::Kept},
    {.name = "gbxResponsiblePerson", .kind = K::GroupBox, .container = "tsAddress",
     .left = 246, .top = 208, .width = 353, .height = 81, .tabOrder = 4,
     .text = "Ответственное &лицо в ваше отсутствие"},
    {.name = "lbedResponsiblePerson", .kind = K::LabeledEdit, .tag = -1,
     .container = "gbxResponsiblePerson",
     .left = 16, .top = 20, .width = 319, .height = 21, .tabOrder = 0, .text = " ",
     .labelPosition = Left, .limit = 80,
     .latin = LatinLine::Capitals},
    {.name = "lbedRegistered", .kind = K::LabeledEdit, .tag = -1,
     .container = "gbxResponsiblePerson",
     .left = 80, .top = 48, .width = 255, .height = 21, .tabOrder = 1, .text = "прописан с",
     .labelPosition = Left, .limit = 80},

    // Page 3: the file order of gbxJob and gbxFirm differs from their Tab order.
    {.name = "tsPosition", .kind = K::TabSheet, .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Учеба/Работа", .tabAdvance = true},
    {.name = "stPosition", .kind = K::StaticText, .container = "tsPosition",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Сведения о работе или учебе", .fontPixels = 13, .bold = true},
    {.name = "gbxJob", .kind = K::GroupBox, .container = "tsPosition",
     .left = 16, .top = 32, .width = 583, .height = 81, .tabOrder = 1, .text = "Должность"},
    {.name = "lbedJob", .kind = K::LabeledEdit, .tag = -1, .container = "gbxJob",
     .left = 112, .top = 20, .width = 453, .height = 21, .tabOrder = 0, .text = "До&лжность",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedJobYear", .kind = K::LabeledEdit, .tag = -1, .container = "gbxJob",
     .left = 524, .top = 48, .width = 41, .height = 21, .tabOrder = 2,
     .text = "С какого года работаете или учитесь", .labelPosition = Left, .limit = 4},
    {.name = "lbedYearPay", .kind = K::LabeledEdit, .tag = -1, .container = "gbxJob",
     .left = 112, .top = 48, .width = 121, .height = 21, .tabOrder = 1,
     .text = "Годовой заработок", .labelPosition = Left, .limit = 80},
    {.name = "gbxFirm", .kind = K::GroupBox, .container = "tsPosition",
     .left = 16, .top = 120, .width = 583, .height = 109, .tabOrder = 2,
     .text = "Работодатель"},
    {.name = "lbedFirmPhone", .kind = K::LabeledEdit, .tag = -1, .container = "gbxFirm",
     .left = 112, .top = 76, .width = 117, .height = 21, .tabOrder = 2, .text = "Теле&фон",
     .hint = "Телефон работы или учебы", .labelPosition = Left, .limit = 80},
    {.name = "lbedFirmFax", .kind = K::LabeledEdit, .tag = -1, .container = "gbxFirm",
     .left = 280, .top = 76, .width = 117, .height = 21, .tabOrder = 3, .text = "Факс",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedFirmEMail", .kind = K::LabeledEdit, .tag = -1, .container = "gbxFirm",
     .left = 448, .top = 76, .width = 117, .height = 21, .tabOrder = 4, .text = "E-mail",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedFirmName", .kind = K::LabeledEdit, .tag = -1, .container = "gbxFirm",
     .left = 112, .top = 20, .width = 453, .height = 21, .tabOrder = 0,
     .text = "Н&азвание фирмы", .hint = "Работодатель (название фирмы) или место учебы",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedFirmAddress", .kind = K::LabeledEdit, .tag = -1, .container = "gbxFirm",
     .left = 112, .top = 48, .width = 453, .height = 21, .tabOrder = 1, .text = "Адрес",
     .hint = "Адрес работы или учебы", .labelPosition = Left, .limit = 80},
    {.name = "gbxNoJob", .kind = K::GroupBox, .container = "tsPosition",
     .left = 16, .top = 236, .width = 583, .height = 53, .tabOrder = 3,
     .text = "Е&сли вы не работаете, кто и как оплачивает вашу поездку"},
    {.name = "lbedIfNoJob", .kind = K::LabeledEdit, .tag = -1, .container = "gbxNoJob",
     .left = 112, .top = 20, .width = 453, .height = 21, .tabOrder = 0, .text = " ",
     .labelPosition = Left, .limit = 80},

    // Page 4: the spouse on the page, the children's editors and list in a group.
    {.name = "tsPartnerChildren", .kind = K::TabSheet, .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Супруг(а)/Дети"},
    {.name = "lbPartnerBirthday", .kind = K::Label, .container = "tsPartnerChildren",
     .left = 192, .top = 32, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpPartnerBirthday"},
    {.name = "stPartnerChildren", .kind = K::StaticText, .container = "tsPartnerChildren",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Сведения о жене/муже/гражданском супруге и детях", .fontPixels = 13,
     .bold = true},
    {.name = "lbedPartnerName", .kind = K::LabeledEdit, .tag = -1,
     .container = "tsPartnerChildren",
     .left = 24, .top = 48, .width = 161, .height = 21, .tabOrder = 1,
     .text = "Фамилия, Имя &супруга(и)", .labelPosition = Above, .limit = 80,
     .latin = LatinLine::Capitals},
    {.name = "dtpPartnerBirthday", .kind = K::DateTimePicker, .tag = -1,
     .container = "tsPartnerChildren",
     .left = 192, .top = 48, .width = 89, .height = 21, .tabOrder = 2,
     .notInFuture = true},
    {.name = "lbedPartnerFormerName", .kind = K::LabeledEdit, .tag = -1,
     .container = "tsPartnerChildren",
     .left = 288, .top = 48, .width = 161, .height = 21, .tabOrder = 3,
     .text = "Бывшая фамилия", .labelPosition = Above, .limit = 80,
     .latin = LatinLine::Capitals},
    {.name = "lbedPartnerRealAddress", .kind = K::LabeledEdit, .tag = -1,
     .container = "tsPartnerChildren",
     .left = 456, .top = 48, .width = 193, .height = 21, .tabOrder = 4,
     .text = "Домашний &адрес (фактический)", .labelPosition = Above, .limit = 80},
    {.name = "chbxPartnerWithYou", .kind = K::CheckBox, .tag = -1,
     .container = "tsPartnerChildren",
     .left = 656, .top = 50, .width = 89, .height = 17, .tabOrder = 5, .text = "Едет с вами"},
    {.name = "gbxChildren", .kind = K::GroupBox, .container = "tsPartnerChildren",
     .left = 8, .top = 88, .width = 749, .height = 201, .tabOrder = 6,
     .text = "Сведения о детях"},
    {.name = "lbChildBirthday", .kind = K::Label, .container = "gbxChildren",
     .left = 184, .top = 16, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpChildBirthday"},
    {.name = "lbChildChildrenCount", .kind = K::Label, .container = "gbxChildren",
     .left = 548, .top = 16, .width = 91, .height = 13, .text = "Количество детей",
     .focusTarget = "seChildChildrenCount"},
    {.name = "lbedChildName", .kind = K::LabeledEdit, .tag = -2, .container = "gbxChildren",
     .left = 16, .top = 32, .width = 161, .height = 21, .tabOrder = 0,
     .text = "Фамилия, Имя &ребенка", .labelPosition = Above, .limit = 48},
    {.name = "dtpChildBirthday", .kind = K::DateTimePicker, .tag = -2,
     .container = "gbxChildren",
     .left = 184, .top = 32, .width = 89, .height = 21, .tabOrder = 1,
     .notInFuture = true},
    {.name = "lbedChildPartner", .kind = K::LabeledEdit, .tag = -2,
     .container = "gbxChildren",
     .left = 280, .top = 32, .width = 313, .height = 21, .tabOrder = 2,
     .text = "Если состоит в &браке, то ФИО супруга(и)", .labelPosition = Above,
     .limit = 48},
    {.name = "seChildChildrenCount", .kind = K::SpinEdit, .tag = -2,
     .container = "gbxChildren",
     .left = 600, .top = 32, .width = 41, .height = 22, .tabOrder = 3, .limit = 16},
    {.name = "chbxChildWithYou", .kind = K::CheckBox, .tag = -2, .container = "gbxChildren",
     .left = 648, .top = 34, .width = 89, .height = 17, .tabOrder = 4, .text = "Едет с вами"},
    {.name = "bbChildAdd", .kind = K::BitBtn, .container = "gbxChildren",
     .left = 16, .top = 57, .width = 25, .height = 25, .tabOrder = 5, .hint = "Добавить",
     .command = ListCommand::Add,
     .accessibleName = "Добавить ребенка"},
    {.name = "bbChildDelete", .kind = K::BitBtn, .container = "gbxChildren",
     .left = 40, .top = 57, .width = 25, .height = 25, .tabOrder = 6, .hint = "Удалить",
     .command = ListCommand::Delete,
     .accessibleName = "Удалить ребенка"},
    {.name = "bbChildEdit", .kind = K::BitBtn, .container = "gbxChildren",
     .left = 64, .top = 57, .width = 25, .height = 25, .tabOrder = 7, .hint = "Исправить",
     .command = ListCommand::Edit,
     .accessibleName = "Исправить сведения о ребенке"},
    {.name = "lvChildren", .kind = K::ListView, .tag = -1, .container = "gbxChildren",
     .left = 16, .top = 87, .width = 717, .height = 97, .tabOrder = 8,
     .columns = ChildrenColumns},

    // Page 5.
    {.name = "tsBrothers", .kind = K::TabSheet, .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Братья/Сестры"},
    {.name = "lbBrotherChildrenCount", .kind = K::Label, .container = "tsBrothers",
     .left = 556, .top = 32, .width = 91, .height = 13, .text = "Количество детей",
     .focusTarget = "seBrotherChildrenCount"},
    {.name = "lbBrotherBirthday", .kind = K::Label, .container = "tsBrothers",
     .left = 192, .top = 32, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpBrotherBirthday"},
    {.name = "stBrothers", .kind = K::StaticText, .container = "tsBrothers",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Сведения о ваших братьях и сестрах", .fontPixels = 13, .bold = true},
    {.name = "lbedBrotherName", .kind = K::LabeledEdit, .tag = -2, .container = "tsBrothers",
     .left = 24, .top = 48, .width = 161, .height = 21, .tabOrder = 1, .text = "Ф&амилия, Имя",
     .labelPosition = Above, .limit = 80},
    {.name = "dtpBrotherBirthday", .kind = K::DateTimePicker, .tag = -2,
     .container = "tsBrothers",
     .left = 192, .top = 48, .width = 89, .height = 21, .tabOrder = 2,
     .notInFuture = true},
    {.name = "lbedBrotherPartner", .kind = K::LabeledEdit, .tag = -2,
     .container = "tsBrothers",
     .left = 288, .top = 48, .width = 313, .height = 21, .tabOrder = 3,
     .text = "Если состоит в &браке, то ФИО супруга", .labelPosition = Above, .limit = 80},
    {.name = "seBrotherChildrenCount", .kind = K::SpinEdit, .tag = -2,
     .container = "tsBrothers",
     .left = 608, .top = 48, .width = 41, .height = 22, .tabOrder = 4, .limit = 16},
    {.name = "chbxBrotherWithYou", .kind = K::CheckBox, .tag = -2, .container = "tsBrothers",
     .left = 656, .top = 52, .width = 89, .height = 17, .tabOrder = 5, .text = "Едет с вами"},
    {.name = "bbBrotherAdd", .kind = K::BitBtn, .container = "tsBrothers",
     .left = 24, .top = 73, .width = 25, .height = 25, .tabOrder = 6, .hint = "Добавить",
     .command = ListCommand::Add,
     .accessibleName = "Добавить брата или сестру"},
    {.name = "bbBrotherDelete", .kind = K::BitBtn, .container = "tsBrothers",
     .left = 48, .top = 73, .width = 25, .height = 25, .tabOrder = 7, .hint = "Удалить",
     .command = ListCommand::Delete,
     .accessibleName = "Удалить брата или сестру"},
    {.name = "bbBrotherEdit", .kind = K::BitBtn, .container = "tsBrothers",
     .left = 72, .top = 73, .width = 25, .height = 25, .tabOrder = 8, .hint = "Исправить",
     .command = ListCommand::Edit,
     .accessibleName = "Исправить сведения о брате или сестре"},
    {.name = "lvBrothers", .kind = K::ListView, .tag = -1, .container = "tsBrothers",
     .left = 24, .top = 103, .width = 717, .height = 113, .tabOrder = 9,
     .columns = BrothersColumns},

    // Page 6: both "with you" boxes come last in the file, not in their Tab places.
    {.name = "tsParents", .kind = K::TabSheet, .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Родители", .tabAdvance = true},
    {.name = "lbFatherBirthday", .kind = K::Label, .container = "tsParents",
     .left = 192, .top = 32, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpFatherBirthday"},
    // A label with an edit's prefix: the component's name, which files are checked against, kept.
    {.name = "lbedFatherDeathday", .kind = K::Label, .container = "tsParents",
     .left = 352, .top = 32, .width = 66, .height = 13, .text = "Дата смерти",
     .focusTarget = "dtpFatherDeathday"},
    // "Mothe" is a slip in the component's name, which files are checked against: kept.
    {.name = "lbMotheBirthday", .kind = K::Label, .container = "tsParents",
     .left = 192, .top = 80, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpMotherBirthday"},
    {.name = "lbMotherDeathday", .kind = K::Label, .container = "tsParents",
     .left = 344, .top = 80, .width = 66, .height = 13, .text = "Дата смерти",
     .focusTarget = "dtpMotherDeathday"},
    {.name = "stParents", .kind = K::StaticText, .container = "tsParents",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Сведения о ваших родителях", .fontPixels = 13, .bold = true},
    {.name = "lbedFatherName", .kind = K::LabeledEdit, .tag = -1, .container = "tsParents",
     .left = 24, .top = 48, .width = 161, .height = 21, .tabOrder = 1,
     .text = "Фамилия, Имя &отца", .labelPosition = Above, .limit = 80,
     .latin = LatinLine::Capitals},
    {.name = "dtpFatherBirthday", .kind = K::DateTimePicker, .tag = -1,
     .container = "tsParents",
     .left = 192, .top = 48, .width = 89, .height = 21, .tabOrder = 2,
     .notInFuture = true},
    {.name = "chbxFatherDead", .kind = K::CheckBox, .tag = -1, .container = "tsParents",
     .left = 288, .top = 52, .width = 61, .height = 17, .tabOrder = 3, .text = "Уме&р"},
    {.name = "dtpFatherDeathday", .kind = K::DateTimePicker, .tag = -1,
     .container = "tsParents",
     .left = 352, .top = 48, .width = 89, .height = 21, .tabOrder = 4, .startsDisabled = true,
     .notInFuture = true},
    {.name = "lbedFatherAddress", .kind = K::LabeledEdit, .tag = -1,
     .container = "tsParents",
     .left = 448, .top = 48, .width = 209, .height = 21, .tabOrder = 5,
     .text = "Домаш&ний адрес (фактический)", .labelPosition = Above, .limit = 80},
    {.name = "lbedMotherName", .kind = K::LabeledEdit, .tag = -1, .container = "tsParents",
     .left = 24, .top = 96, .width = 161, .height = 21, .tabOrder = 7,
     .text = "Фамилия, Имя &матери", .labelPosition = Above, .limit = 80,
     .latin = LatinLine::Capitals},
    {.name = "dtpMotherBirthday", .kind = K::DateTimePicker, .tag = -1,
     .container = "tsParents",
     .left = 192, .top = 96, .width = 89, .height = 21, .tabOrder = 8,
     .notInFuture = true},
    {.name = "chbxMotherDead", .kind = K::CheckBox, .tag = -1, .container = "tsParents",
     .left = 288, .top = 100, .width = 61, .height = 17, .tabOrder = 9, .text = "Умерл&а"},
    {.name = "dtpMotherDeathday", .kind = K::DateTimePicker, .tag = -1,
     .container = "tsParents",
     .left = 352, .top = 96, .width = 89, .height = 21, .tabOrder = 10, .startsDisabled = true,
     .notInFuture = true},
    {.name = "lbedMotherAddress", .kind = K::LabeledEdit, .tag = -1,
     .container = "tsParents",
     .left = 448, .top = 96, .width = 209, .height = 21, .tabOrder = 11,
     .text = "Домашн&ий адрес (фактический)", .labelPosition = Above, .limit = 80},
    {.name = "chbxFatherWithYou", .kind = K::CheckBox, .tag = -1, .container = "tsParents",
     .left = 667, .top = 52, .width = 89, .height = 17, .tabOrder = 6, .text = "Едет с вами"},
    {.name = "chbxMotherWithYou", .kind = K::CheckBox, .tag = -1, .container = "tsParents",
     .left = 667, .top = 100, .width = 89, .height = 17, .tabOrder = 12, .text = "Едет с вами"},

    // Page 7.
    {.name = "tsFriends", .kind = K::TabSheet, .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Коллеги/Друзья"},
    {.name = "lbFriendBirthday", .kind = K::Label, .container = "tsFriends",
     .left = 352, .top = 32, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpFriendBirthday"},
    {.name = "stFriends", .kind = K::StaticText, .container = "tsFriends",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Друзья, коллеги, едущие с вами в поездку", .fontPixels = 13, .bold = true},
    {.name = "lbedFriendName", .kind = K::LabeledEdit, .tag = -2, .container = "tsFriends",
     .left = 24, .top = 48, .width = 321, .height = 21, .tabOrder = 1, .text = "Ф&амилия, Имя",
     .labelPosition = Above, .limit = 80},
    {.name = "dtpFriendBirthday", .kind = K::DateTimePicker, .tag = -2,
     .container = "tsFriends",
     .left = 352, .top = 48, .width = 89, .height = 21, .tabOrder = 2,
     .notInFuture = true},
    {.name = "bbFriendAdd", .kind = K::BitBtn, .container = "tsFriends",
     .left = 24, .top = 73, .width = 25, .height = 25, .tabOrder = 3, .hint = "Добавить",
     .command = ListCommand::Add,
     .accessibleName = "Добавить коллегу или друга"},
    {.name = "bbFriendDelete", .kind = K::BitBtn, .container = "tsFriends",
     .left = 48, .top = 73, .width = 25, .height = 25, .tabOrder = 4, .hint = "Удалить",
     .command = ListCommand::Delete,
     .accessibleName = "Удалить коллегу или друга"},
    {.name = "bbFriendEdit", .kind = K::BitBtn, .container = "tsFriends",
     .left = 72, .top = 73, .width = 25, .height = 25, .tabOrder = 5, .hint = "Исправить",
     .command = ListCommand::Edit,
     .accessibleName = "Исправить сведения о коллеге или друге"},
    {.name = "lvFriends", .kind = K::ListView, .tag = -1, .container = "tsFriends",
     .left = 24, .top = 103, .width = 417, .height = 113, .tabOrder = 6,
     .columns = FriendsColumns},

    // Page 8.
    // "Counties" (for countries) is how files spell this name: kept, or old files break.
    {.name = "tsFormerCounties", .kind = K::TabSheet, .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Предыдущие поездки"},
    {.name = "Label2", .kind = K::Label, .container = "tsFormerCounties",
     .left = 32, .top = 32, .width = 328, .height = 13,
     .text = "Данные о предыдущих поездках в следующие страны:", .fontPixels = 11,
     .bold = true},
    // The notice is also exported as TripsNotice; the row points at the same text.
    {.name = "Label3", .kind = K::Label, .container = "tsFormerCounties",
     .left = 8, .top = 48, .width = 750, .height = 41, .text = TripsNoticeText},
    // "Пребыванили" is the window's own text, slip included, as users know it: kept.
    {.name = "lbVisaStart", .kind = K::Label, .container = "tsFormerCounties",
     .left = 8, .top = 104, .width = 79, .height = 13, .text = "П&ребыванили с",
     .focusTarget = "dtpVisaStart"},
    {.name = "lbVisaEnd", .kind = K::Label, .container = "tsFormerCounties",
     .left = 104, .top = 104, .width = 12, .height = 13, .text = "по",
     .focusTarget = "dtpVisaEnd"},
    {.name = "lbCountry", .kind = K::Label, .container = "tsFormerCounties",
     .left = 200, .top = 104, .width = 36, .height = 13, .text = "Ст&рана",
     .focusTarget = "cbxCountry"},
    {.name = "lbVisaDate", .kind = K::Label, .container = "tsFormerCounties",
     .left = 296, .top = 104, .width = 101, .height = 13, .text = "Когда запрашивали",
     .focusTarget = "dtpVisaDate"},
    {.name = "stFormerCountries", .kind = K::StaticText, .container = "tsFormerCounties",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Данные о предыдущих поездках", .fontPixels = 13, .bold = true},
    {.name = "dtpVisaStart", .kind = K::DateTimePicker, .tag = -2,
     .container = "tsFormerCounties",
     .left = 8, .top = 120, .width = 89, .height = 21, .tabOrder = 1},
    {.name = "dtpVisaEnd", .kind = K::DateTimePicker, .tag = -2,
     .container = "tsFormerCounties",
     .left = 104, .top = 120, .width = 89, .height = 21, .tabOrder = 2},
    {.name = "cbxCountry", .kind = K::ComboBox, .tag = -2, .container = "tsFormerCounties",
     .left = 200, .top = 120, .width = 105, .height = 21, .tabOrder = 3,
     .items = CountryItems},
    {.name = "dtpVisaDate", .kind = K::DateTimePicker, .tag = -2,
     .container = "tsFormerCounties",
     .left = 312, .top = 120, .width = 89, .height = 21, .tabOrder = 4},
    {.name = "lbedVisaType", .kind = K::LabeledEdit, .tag = -2,
     .container = "tsFormerCounties",
     .left = 408, .top = 120, .width = 113, .height = 21, .tabOrder = 5,
     .text = "(&тип визы)", .labelPosition = Above, .limit = 48},
    {.name = "lbedCountryWhere", .kind = K::LabeledEdit, .tag = -2,
     .container = "tsFormerCounties",
     .left = 528, .top = 120, .width = 229, .height = 21, .tabOrder = 6,
     .text = "В консульстве какой страны и где", .labelPosition = Above, .limit = 48},
    {.name = "bbCountryAdd", .kind = K::BitBtn, .container = "tsFormerCounties",
     .left = 8, .top = 145, .width = 25, .height = 25, .tabOrder = 7, .hint = "Добавить",
     .command = ListCommand::Add,
     .accessibleName = "Добавить поездку"},
    {.name = "bbCountryDelete", .kind = K::BitBtn, .container = "tsFormerCounties",
     .left = 32, .top = 145, .width = 25, .height = 25, .tabOrder = 8, .hint = "Удалить",
     .command = ListCommand::Delete,
     .accessibleName = "Удалить поездку"},
    {.name = "bbCountryEdit", .kind = K::BitBtn, .container = "tsFormerCounties",
     .left = 56, .top = 145, .width = 25, .height = 25, .tabOrder = 9, .hint = "Исправить",
     .command = ListCommand::Edit,
     .accessibleName = "Исправить сведения о поездке"},
    {.name = "lvCountries", .kind = K::ListView, .tag = -1, .container = "tsFormerCounties",
     .left = 8, .top = 175, .width = 749, .height = 113, .tabOrder = 10,
     .columns = CountriesColumns},

    // Name header. lbFullName sizes itself to its text (width -1).
    {.name = "pnPersonalInfo", .kind = K::Panel,
     .left = 0, .top = 29, .width = 772, .height = 28, .tabOrder = 1},
    {.name = "lbFullName", .kind = K::Label, .container = "pnPersonalInfo",
     .left = 64, .top = 0, .height = 20, .text = "Иванов Иван Иванович", .fontPixels = 16,
     .bold = true},
    {.name = "Label1", .kind = K::Label, .container = "pnPersonalInfo",
     .left = 8, .top = 0, .width = 49, .height = 20, .text = "ф.и.о.:", .fontPixels = 16},

    {.name = "MainMenu1", .kind = K::MainMenu},
    {.name = "miFile", .kind = K::MenuItem, .container = "MainMenu1", .text = "&Файл"},
    {.name = "miNew", .kind = K::MenuItem, .container = "miFile",
     .text = "Новая &анкета", .shortcut = "Ctrl+N"},
    {.name = "miOpen", .kind = K::MenuItem, .container = "miFile",
     .text = "О&ткрыть...", .shortcut = "Ctrl+O"},
    {.name = "miSave", .kind = K::MenuItem, .container = "miFile",
     .text = "С&охранить", .shortcut = "Ctrl+S"},
    {.name = "miSaveAs", .kind = K::MenuItem, .container = "miFile",
     .text = "Сохранить &как..."},
    {.name = "N1", .kind = K::MenuItem, .container = "miFile", .text = "-"},
    {.name = "miExit", .kind = K::MenuItem, .container = "miFile", .text = "Вы&ход"},
    {.name = "miHelp", .kind = K::MenuItem, .container = "MainMenu1", .text = "Справка"},
    {.name = "miAbout", .kind = K::MenuItem, .container = "miHelp",
     .text = "О &программе...", .shortcut = "F1"},

    {.name = "XPManifest1", .kind = K::XPManifest},

    {.name = "ActionList1", .kind = K::ActionList},
    {.name = "actNextPage", .kind = K::Action, .container = "ActionList1",
     .hint = "Вперед", .shortcut = "Ctrl+Right"},
    {.name = "actPrevPage", .kind = K::Action, .container = "ActionList1",
     .hint = "Назад", .shortcut = "Ctrl+Left"},

    {.name = "OpenDialog1", .kind = K::OpenDialog, .text = "Открыть анкету..."},
    {.name = "SaveDialog1", .kind = K::SaveDialog, .text = "Сохранить анкету..."},
    // Its tag is a run-time flag of the page advance, never a store role.
    {.name = "Timer1", .kind = K::Timer},
};
// clang-format on

static_assert(std::size(Entries) == ComponentCount);

// The class names files record, by ComponentKind.
constexpr const char *ClassNames[] = {
    "TStatusBar",   "TPanel",      "TBitBtn",     "TLabel",    "TBevel",       "TDateTimePicker",
    "TPageControl", "TTabSheet",   "TStaticText", "TGroupBox", "TLabeledEdit", "TCheckBox",
    "TComboBox",    "TSpinEdit",   "TListView",   "TMainMenu", "TMenuItem",    "TAction",
    "TActionList",  "TOpenDialog", "TSaveDialog", "TTimer",    "TXPManifest",
};
static_assert(std::size(ClassNames) == std::size_t(ComponentKind::XPManifest) + 1);

// The containers, pages, Tab-order children and focus targets, resolved once.
struct Tree {
    NameIndex byName;
    std::vector<int> container, page, focusTarget;
    std::vector<std::vector<int>> tabChildren, tabFields;

    Tree()
        : container(std::size(Entries), -1), page(std::size(Entries), -1),
          focusTarget(std::size(Entries), -1), tabChildren(std::size(Entries)),
          tabFields(std::size(Entries))
    {
        const int count = int(std::size(Entries));
        for (int i = 0; i < count; ++i)
            byName.insert(QByteArray(Entries[i].name), i);
        // Each container comes before its contents, so its page is known first.
        for (int i = 0; i < count; ++i) {
            const CatalogueEntry &entry = Entries[i];
            container[size_t(i)] = byName.find(entry.container);
            focusTarget[size_t(i)] = byName.find(entry.focusTarget);
            const int parent = container[size_t(i)];
            if (parent < 0)
                continue;
            page[size_t(i)] =
                Entries[parent].kind == ComponentKind::TabSheet ? parent : page[size_t(parent)];
            if (entry.tabOrder >= 0)
                tabChildren[size_t(parent)].push_back(i);
        }
        for (std::vector<int> &list : tabChildren)
            std::stable_sort(list.begin(), list.end(), [](int a, int b) {
                return Entries[a].tabOrder < Entries[b].tabOrder;
            });
        for (int i = 0; i < count; ++i)
            if (Entries[i].kind == ComponentKind::TabSheet)
                appendTabFields(tabFields[size_t(i)], i);
    }

    // The Tab-reached components in a container, a group box by its contents.
    void appendTabFields(std::vector<int> &fields, int container) const
    {
        for (const int child : tabChildren[size_t(container)]) {
            if (Entries[child].kind == ComponentKind::GroupBox)
                appendTabFields(fields, child);
            else
                fields.push_back(child);
        }
    }
};

const Tree &tree()
{
    static const Tree built;
    return built;
}

bool valid(int index)
{
    return index >= 0 && index < int(std::size(Entries));
}

} // namespace

const char *const TripsNotice = TripsNoticeText;

const char *className(ComponentKind kind)
{
    return ClassNames[std::size_t(kind)];
}

std::span<const CatalogueEntry> catalogue()
{
    return Entries;
}

int indexOf(QByteArrayView name)
{
    return tree().byName.find(name);
}

int containerOf(int index)
{
    return valid(index) ? tree().container[size_t(index)] : -1;
}

int pageOf(int index)
{
    return valid(index) ? tree().page[size_t(index)] : -1;
}

std::span<const int> children(int index)
{
    return valid(index) ? std::span<const int>(tree().tabChildren[size_t(index)])
                        : std::span<const int>();
}

std::span<const int> tabFieldsOf(int page)
{
    return valid(page) ? std::span<const int>(tree().tabFields[size_t(page)])
                       : std::span<const int>();
}

int listOfCommand(int index)
{
    if (!valid(index) || Entries[index].command == ListCommand::None)
        return -1;
    const int container = containerOf(index);
    for (int i = 0; i < int(std::size(Entries)); ++i)
        if (Entries[i].kind == ComponentKind::ListView && containerOf(i) == container)
            return i;
    return -1;
}

int focusTargetOf(int index)
{
    return valid(index) ? tree().focusTarget[size_t(index)] : -1;
}

QString captionOf(int index)
{
    const char *text = valid(index) ? Entries[index].text : nullptr;
    return withoutAccelerator(QString::fromUtf8(text ? text : ""));
}

QString labelOf(int index)
{
    if (!valid(index))
        return {};
    const ComponentKind kind = Entries[index].kind;
    if (kind == ComponentKind::LabeledEdit || kind == ComponentKind::CheckBox) {
        const QString own = captionOf(index);
        if (!own.trimmed().isEmpty())
            return own;
    } else {
        const std::vector<int> &targets = tree().focusTarget;
        const auto label = std::find(targets.begin(), targets.end(), index);
        if (label != targets.end())
            return captionOf(int(label - targets.begin()));
    }
    const int group = containerOf(index);
    return group >= 0 && Entries[group].kind == ComponentKind::GroupBox ? captionOf(group)
                                                                        : QString();
}

std::span<const ListColumn> columns(int index)
{
    return valid(index) ? Entries[index].columns : std::span<const ListColumn>();
}

std::span<const char *const> comboItems(int index)
{
    return valid(index) ? Entries[index].items : std::span<const char *const>();
}

ShortYear shortYearOf(const CatalogueEntry &dateBox)
{
    return dateBox.notInFuture ? ShortYear::NotAfterNow : ShortYear::AroundNow;
}

ShortYear shortYearOf(const ListColumn &column)
{
    const int editor = column.editor ? indexOf(column.editor) : -1;
    return editor < 0 ? ShortYear::AroundNow : shortYearOf(Entries[editor]);
}

QString withoutAccelerator(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text.append(caption[i]);
    }
    return text;
}

const QString &applicationTitle()
{
    static const QString title =
        QStringLiteral("Анкетные данные для виз в страны Шенгенского соглашения");
    return title;
}

} // namespace anketer
