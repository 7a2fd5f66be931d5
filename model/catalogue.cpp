#include "model/catalogue.h"

#include <iterator>
#include <string_view>
#include <unordered_map>

namespace anketer {

namespace {

constexpr auto Left = LabelPosition::Left;
constexpr auto Above = LabelPosition::Above;

// A page's client area inside pcPages: below the row of tab buttons, 4 pixels in
// from each side; the title strip and the group boxes are placed in it.
constexpr int PageLeft = 4, PageTop = 27, PageWidth = 764, PageHeight = 301;

constexpr char TripsNoticeText[] =
    "Финляндия, Швеция, Дания, Норвегия, Франция, Германия, Италия, Испания, Бельгия, "
    "Нидерланды, Люксембург, Португалия, Греция, Австрия, Исландия. Если вы ранее посещали "
    "одну из этих стран или запрашивали туристическую визу на въезд (или вид на жительство, "
    "разрешение на работу), укажите следующую информацию (даже если вы не воспользовались "
    "визой или вам было отказано).";

// Component order: each container directly before its contents. The rows with
// tag -1 are, in this order, the records of every questionnaire file.
// clang-format off
constexpr CatalogueEntry Entries[] = {
    {.name = "sbInfo", .className = "TStatusBar",
     .left = 0, .top = 427, .width = 772, .height = 19},

    // Toolbar: picture buttons that Tab never reaches.
    {.name = "pnTop", .className = "TPanel",
     .left = 0, .top = 0, .width = 772, .height = 29, .tabOrder = 0},
    {.name = "bbAbout", .className = "TBitBtn", .container = "pnTop",
     .left = 720, .top = 2, .width = 25, .height = 25, .hint = "О программе..."},
    {.name = "bbExit", .className = "TBitBtn", .container = "pnTop",
     .left = 744, .top = 2, .width = 25, .height = 25, .hint = "Закрыть"},
    {.name = "bbNew", .className = "TBitBtn", .container = "pnTop",
     .left = 8, .top = 2, .width = 25, .height = 25, .hint = "Новая анкета"},
    {.name = "bbOpen", .className = "TBitBtn", .container = "pnTop",
     .left = 32, .top = 2, .width = 25, .height = 25, .hint = "Открыть анкету..."},
    {.name = "bbSave", .className = "TBitBtn", .container = "pnTop",
     .left = 56, .top = 2, .width = 25, .height = 25, .hint = "Сохранить"},
    {.name = "bbSaveAs", .className = "TBitBtn", .container = "pnTop",
     .left = 80, .top = 2, .width = 25, .height = 25, .hint = "Сохранить как..."},

    // Bottom bar: the date of filling and the page buttons, none a Tab stop.
    {.name = "pnBottom", .className = "TPanel",
     .left = 0, .top = 389, .width = 772, .height = 38, .tabOrder = 3},
    {.name = "lbDate", .className = "TLabel", .container = "pnBottom",
     .left = 48, .top = 14, .width = 89, .height = 13, .text = "&Дата заполнения",
     .focusTarget = "dtpDate"},
    {.name = "bvBevel1", .className = "TBevel", .container = "pnBottom",
     .left = 0, .top = 0, .width = 772, .height = 17},
    {.name = "bbPrev", .className = "TBitBtn", .container = "pnBottom",
     .left = 696, .top = 8, .width = 33, .height = 25, .hint = "Назад"},
    {.name = "bbNext", .className = "TBitBtn", .container = "pnBottom",
     .left = 728, .top = 8, .width = 33, .height = 25, .hint = "Вперед"},
    {.name = "dtpDate", .className = "TDateTimePicker", .tag = -1, .container = "pnBottom",
     .left = 144, .top = 10, .width = 89, .height = 21},

    {.name = "pcPages", .className = "TPageControl",
     .left = 0, .top = 57, .width = 772, .height = 332, .tabOrder = 2},

    // Page 1.
    {.name = "tsPersonalInfo", .className = "TTabSheet", .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Информация"},
    {.name = "stPersonalInfo", .className = "TStaticText", .container = "tsPersonalInfo",
     .left = 0, .top = 0, .width = PageWidth, .height = 20, .text = "Персональная информация",
     .fontPixels = 13, .bold = true},
    {.name = "gbxName", .className = "TGroupBox", .container = "tsPersonalInfo",
     .left = 16, .top = 32, .width = 361, .height = 137, .tabOrder = 1, .text = "Ф.И.О."},
    {.name = "lbedSurname", .className = "TLabeledEdit", .tag = -1, .container = "gbxName",
     .left = 84, .top = 20, .width = 260, .height = 21, .tabOrder = 0, .text = "Ф&амилия",
     .labelPosition = Left, .limit = 40},
    {.name = "lbedName", .className = "TLabeledEdit", .tag = -1, .container = "gbxName",
     .left = 84, .top = 48, .width = 260, .height = 21, .tabOrder = 1, .text = "Имя",
     .labelPosition = Left, .limit = 40},
    {.name = "lbedPatronymic", .className = "TLabeledEdit", .tag = -1, .container = "gbxName",
     .left = 84, .top = 76, .width = 260, .height = 21, .tabOrder = 2, .text = "Отчество",
     .labelPosition = Left, .limit = 40},
    {.name = "lbedFormerNames", .className = "TLabeledEdit", .tag = -1, .container = "gbxName",
     .left = 84, .top = 104, .width = 260, .height = 21, .tabOrder = 3, .text = "Предыдущие",
     .hint = "Предыдущие фамилии", .labelPosition = Left, .limit = 40},
    {.name = "gbxBirth", .className = "TGroupBox", .container = "tsPersonalInfo",
     .left = 16, .top = 176, .width = 361, .height = 81, .tabOrder = 2, .text = "Рождение"},
    {.name = "lbBirthday", .className = "TLabel", .container = "gbxBirth",
     .left = 55, .top = 24, .width = 26, .height = 13, .text = "Да&та",
     .focusTarget = "dtpBirthday"},
    {.name = "dtpBirthday", .className = "TDateTimePicker", .tag = -1, .container = "gbxBirth",
     .left = 84, .top = 20, .width = 89, .height = 21, .tabOrder = 0},
    {.name = "lbedBurnPlace", .className = "TLabeledEdit", .tag = -1, .container = "gbxBirth",
     .left = 84, .top = 48, .width = 260, .height = 21, .tabOrder = 1, .text = "Место",
     .labelPosition = Left, .limit = 80},
    {.name = "gbxArmy", .className = "TGroupBox", .container = "tsPersonalInfo",
     .left = 390, .top = 32, .width = 177, .height = 77, .tabOrder = 3,
     .text = "Служба в армии"},
    {.name = "chbxArmy", .className = "TCheckBox", .tag = -1, .container = "gbxArmy",
     .left = 16, .top = 20, .width = 89, .height = 17, .tabOrder = 0, .text = "П&роходил"},
    {.name = "lbedArmy", .className = "TLabeledEdit", .tag = -1, .container = "gbxArmy",
     .left = 111, .top = 44, .width = 49, .height = 21, .tabOrder = 1,
     .text = "Год прохождения", .labelPosition = Left, .limit = 40, .startsDisabled = true},
    {.name = "gbxFamilyStatus", .className = "TGroupBox", .container = "tsPersonalInfo",
     .left = 390, .top = 116, .width = 177, .height = 53, .tabOrder = 4,
     .text = "Семейное &положение"},
    {.name = "cbxFamilyStatus", .className = "TComboBox", .tag = -1,
     .container = "gbxFamilyStatus",
     .left = 16, .top = 20, .width = 145, .height = 21, .tabOrder = 0},

    // Page 2.
    {.name = "tsAddress", .className = "TTabSheet", .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Адрес"},
    {.name = "stAddress", .className = "TStaticText", .container = "tsAddress",
     .left = 0, .top = 0, .width = PageWidth, .height = 20, .text = "Адресные данные",
     .fontPixels = 13, .bold = true},
    {.name = "gbxHomeAddress", .className = "TGroupBox", .container = "tsAddress",
     .left = 16, .top = 32, .width = 583, .height = 81, .tabOrder = 1, .text = "Домашний"},
    {.name = "lbedHomeIndex", .className = "TLabeledEdit", .tag = -1,
     .container = "gbxHomeAddress",
     .left = 84, .top = 20, .width = 117, .height = 21, .tabOrder = 0, .text = "&индекс",
     .labelPosition = Left, .limit = 6},
    {.name = "lbedHomeAddress", .className = "TLabeledEdit", .tag = -1,
     .container = "gbxHomeAddress",
     .left = 84, .top = 48, .width = 481, .height = 21, .tabOrder = 1, .text = "адрес",
     .labelPosition = Left, .limit = 80},
    {.name = "gbxRealAddress", .className = "TGroupBox", .container = "tsAddress",
     .left = 16, .top = 120, .width = 583, .height = 81, .tabOrder = 2,
     .text = "Фактический"},
    {.name = "lbedRealIndex", .className = "TLabeledEdit", .tag = -1,
     .container = "gbxRealAddress",
     .left = 84, .top = 20, .width = 117, .height = 21, .tabOrder = 0, .text = "и&ндекс",
     .hint = "(если отличается от прописки)", .labelPosition = Left, .limit = 6},
    {.name = "lbedRealAddress", .className = "TLabeledEdit", .tag = -1,
     .container = "gbxRealAddress",
     .left = 84, .top = 48, .width = 481, .height = 21, .tabOrder = 1, .text = "адрес",
     .hint = "(если отличается от прописки)", .labelPosition = Left, .limit = 80},
    {.name = "gbxPhone", .className = "TGroupBox", .container = "tsAddress",
     .left = 16, .top = 208, .width = 217, .height = 81, .tabOrder = 3,
     .text = "Домашний телефон"},
    {.name = "lbedRealPhone", .className = "TLabeledEdit", .tag = -1, .container = "gbxPhone",
     .left = 84, .top = 20, .width = 117, .height = 21, .tabOrder = 0, .text = "&реальный",
     .labelPosition = Left, .limit = 16},
    {.name = "lbedRegisterPhone", .className = "TLabeledEdit", .tag = -1,
     .container = "gbxPhone",
     .left = 84, .top = 48, .width = 117, .height = 21, .tabOrder = 1, .text = "по прописке",
     .labelPosition = Left, .limit = 16},
    {.name = "gbxResponsiblePerson", .className = "TGroupBox", .container = "tsAddress",
     .left = 246, .top = 208, .width = 353, .height = 81, .tabOrder = 4,
     .text = "Ответственное &лицо в ваше отсутствие"},
    {.name = "lbedResponsiblePerson", .className = "TLabeledEdit", .tag = -1,
     .container = "gbxResponsiblePerson",
     .left = 16, .top = 20, .width = 319, .height = 21, .tabOrder = 0, .text = " ",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedRegistered", .className = "TLabeledEdit", .tag = -1,
     .container = "gbxResponsiblePerson",
     .left = 80, .top = 48, .width = 255, .height = 21, .tabOrder = 1, .text = "прописан с",
     .labelPosition = Left, .limit = 80},

    // Page 3: the file order of gbxJob and gbxFirm differs from their Tab order.
    {.name = "tsPosition", .className = "TTabSheet", .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Учеба/Работа"},
    {.name = "stPosition", .className = "TStaticText", .container = "tsPosition",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Сведения о работе или учебе", .fontPixels = 13, .bold = true},
    {.name = "gbxJob", .className = "TGroupBox", .container = "tsPosition",
     .left = 16, .top = 32, .width = 583, .height = 81, .tabOrder = 1, .text = "Должность"},
    {.name = "lbedJob", .className = "TLabeledEdit", .tag = -1, .container = "gbxJob",
     .left = 112, .top = 20, .width = 453, .height = 21, .tabOrder = 0, .text = "До&лжность",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedJobYear", .className = "TLabeledEdit", .tag = -1, .container = "gbxJob",
     .left = 524, .top = 48, .width = 41, .height = 21, .tabOrder = 2,
     .text = "С какого года работаете или учитесь", .labelPosition = Left, .limit = 4},
    {.name = "lbedYearPay", .className = "TLabeledEdit", .tag = -1, .container = "gbxJob",
     .left = 112, .top = 48, .width = 121, .height = 21, .tabOrder = 1,
     .text = "Годовой заработок", .labelPosition = Left, .limit = 80},
    {.name = "gbxFirm", .className = "TGroupBox", .container = "tsPosition",
     .left = 16, .top = 120, .width = 583, .height = 109, .tabOrder = 2,
     .text = "Работодатель"},
    {.name = "lbedFirmPhone", .className = "TLabeledEdit", .tag = -1, .container = "gbxFirm",
     .left = 112, .top = 76, .width = 117, .height = 21, .tabOrder = 2, .text = "Теле&фон",
     .hint = "Телефон работы или учебы", .labelPosition = Left, .limit = 80},
    {.name = "lbedFirmFax", .className = "TLabeledEdit", .tag = -1, .container = "gbxFirm",
     .left = 280, .top = 76, .width = 117, .height = 21, .tabOrder = 3, .text = "Факс",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedFirmEMail", .className = "TLabeledEdit", .tag = -1, .container = "gbxFirm",
     .left = 448, .top = 76, .width = 117, .height = 21, .tabOrder = 4, .text = "E-mail",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedFirmName", .className = "TLabeledEdit", .tag = -1, .container = "gbxFirm",
     .left = 112, .top = 20, .width = 453, .height = 21, .tabOrder = 0,
     .text = "Н&азвание фирмы", .hint = "Работодатель (название фирмы) или место учебы",
     .labelPosition = Left, .limit = 80},
    {.name = "lbedFirmAddress", .className = "TLabeledEdit", .tag = -1, .container = "gbxFirm",
     .left = 112, .top = 48, .width = 453, .height = 21, .tabOrder = 1, .text = "Адрес",
     .hint = "Адрес работы или учебы", .labelPosition = Left, .limit = 80},
    {.name = "gbxNoJob", .className = "TGroupBox", .container = "tsPosition",
     .left = 16, .top = 236, .width = 583, .height = 53, .tabOrder = 3,
     .text = "Е&сли вы не работаете, кто и как оплачивает вашу поездку"},
    {.name = "lbedIfNoJob", .className = "TLabeledEdit", .tag = -1, .container = "gbxNoJob",
     .left = 112, .top = 20, .width = 453, .height = 21, .tabOrder = 0, .text = " ",
     .labelPosition = Left, .limit = 80},

    // Page 4: the spouse on the page, the children's editors and list in a group.
    {.name = "tsPartnerChildren", .className = "TTabSheet", .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Супруг(а)/Дети"},
    {.name = "lbPartnerBirthday", .className = "TLabel", .container = "tsPartnerChildren",
     .left = 192, .top = 32, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpPartnerBirthday"},
    {.name = "stPartnerChildren", .className = "TStaticText", .container = "tsPartnerChildren",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Сведения о жене/муже/гражданском супруге и детях", .fontPixels = 13,
     .bold = true},
    {.name = "lbedPartnerName", .className = "TLabeledEdit", .tag = -1,
     .container = "tsPartnerChildren",
     .left = 24, .top = 48, .width = 161, .height = 21, .tabOrder = 1,
     .text = "Фамилия, Имя &супруга(и)", .labelPosition = Above, .limit = 80},
    {.name = "dtpPartnerBirthday", .className = "TDateTimePicker", .tag = -1,
     .container = "tsPartnerChildren",
     .left = 192, .top = 48, .width = 89, .height = 21, .tabOrder = 2},
    {.name = "lbedPartnerFormerName", .className = "TLabeledEdit", .tag = -1,
     .container = "tsPartnerChildren",
     .left = 288, .top = 48, .width = 161, .height = 21, .tabOrder = 3,
     .text = "Бывшая фамилия", .labelPosition = Above, .limit = 80},
    {.name = "lbedPartnerRealAddress", .className = "TLabeledEdit", .tag = -1,
     .container = "tsPartnerChildren",
     .left = 456, .top = 48, .width = 193, .height = 21, .tabOrder = 4,
     .text = "Домашний &адрес (фактический)", .labelPosition = Above, .limit = 80},
    {.name = "chbxPartnerWithYou", .className = "TCheckBox", .tag = -1,
     .container = "tsPartnerChildren",
     .left = 656, .top = 50, .width = 89, .height = 17, .tabOrder = 5, .text = "Едет с вами"},
    {.name = "gbxChildren", .className = "TGroupBox", .container = "tsPartnerChildren",
     .left = 8, .top = 88, .width = 749, .height = 201, .tabOrder = 6,
     .text = "Сведения о детях"},
    {.name = "lbChildBirthday", .className = "TLabel", .container = "gbxChildren",
     .left = 184, .top = 16, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpChildBirthday"},
    {.name = "lbChildChildrenCount", .className = "TLabel", .container = "gbxChildren",
     .left = 548, .top = 16, .width = 91, .height = 13, .text = "Количество детей",
     .focusTarget = "seChildChildrenCount"},
    {.name = "lbedChildName", .className = "TLabeledEdit", .tag = -2, .container = "gbxChildren",
     .left = 16, .top = 32, .width = 161, .height = 21, .tabOrder = 0,
     .text = "Фамилия, Имя &ребенка", .labelPosition = Above, .limit = 48},
    {.name = "dtpChildBirthday", .className = "TDateTimePicker", .tag = -2,
     .container = "gbxChildren",
     .left = 184, .top = 32, .width = 89, .height = 21, .tabOrder = 1},
    {.name = "lbedChildPartner", .className = "TLabeledEdit", .tag = -2,
     .container = "gbxChildren",
     .left = 280, .top = 32, .width = 313, .height = 21, .tabOrder = 2,
     .text = "Если состоит в &браке, то ФИО супруга(и)", .labelPosition = Above,
     .limit = 48},
    {.name = "seChildChildrenCount", .className = "TSpinEdit", .tag = -2,
     .container = "gbxChildren",
     .left = 600, .top = 32, .width = 41, .height = 22, .tabOrder = 3, .limit = 16},
    {.name = "chbxChildWithYou", .className = "TCheckBox", .tag = -2, .container = "gbxChildren",
     .left = 648, .top = 34, .width = 89, .height = 17, .tabOrder = 4, .text = "Едет с вами"},
    {.name = "bbChildAdd", .className = "TBitBtn", .container = "gbxChildren",
     .left = 16, .top = 57, .width = 25, .height = 25, .tabOrder = 5, .hint = "Добавить"},
    {.name = "bbChildDelete", .className = "TBitBtn", .container = "gbxChildren",
     .left = 40, .top = 57, .width = 25, .height = 25, .tabOrder = 6, .hint = "Удалить"},
    {.name = "bbChildEdit", .className = "TBitBtn", .container = "gbxChildren",
     .left = 64, .top = 57, .width = 25, .height = 25, .tabOrder = 7, .hint = "Исправить"},
    {.name = "lvChildren", .className = "TListView", .tag = -1, .container = "gbxChildren",
     .left = 16, .top = 87, .width = 717, .height = 97, .tabOrder = 8},

    // Page 5.
    {.name = "tsBrothers", .className = "TTabSheet", .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Братья/Сестры"},
    {.name = "lbBrotherChildrenCount", .className = "TLabel", .container = "tsBrothers",
     .left = 556, .top = 32, .width = 91, .height = 13, .text = "Количество детей",
     .focusTarget = "seBrotherChildrenCount"},
    {.name = "lbBrotherBirthday", .className = "TLabel", .container = "tsBrothers",
     .left = 192, .top = 32, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpBrotherBirthday"},
    {.name = "stBrothers", .className = "TStaticText", .container = "tsBrothers",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Сведения о ваших братьях и сестрах", .fontPixels = 13, .bold = true},
    {.name = "lbedBrotherName", .className = "TLabeledEdit", .tag = -2, .container = "tsBrothers",
     .left = 24, .top = 48, .width = 161, .height = 21, .tabOrder = 1, .text = "Ф&амилия, Имя",
     .labelPosition = Above, .limit = 80},
    {.name = "dtpBrotherBirthday", .className = "TDateTimePicker", .tag = -2,
     .container = "tsBrothers",
     .left = 192, .top = 48, .width = 89, .height = 21, .tabOrder = 2},
    {.name = "lbedBrotherPartner", .className = "TLabeledEdit", .tag = -2,
     .container = "tsBrothers",
     .left = 288, .top = 48, .width = 313, .height = 21, .tabOrder = 3,
     .text = "Если состоит в &браке, то ФИО супруга", .labelPosition = Above, .limit = 80},
    {.name = "seBrotherChildrenCount", .className = "TSpinEdit", .tag = -2,
     .container = "tsBrothers",
     .left = 608, .top = 48, .width = 41, .height = 22, .tabOrder = 4, .limit = 16},
    {.name = "chbxBrotherWithYou", .className = "TCheckBox", .tag = -2, .container = "tsBrothers",
     .left = 656, .top = 52, .width = 89, .height = 17, .tabOrder = 5, .text = "Едет с вами"},
    {.name = "bbBrotherAdd", .className = "TBitBtn", .container = "tsBrothers",
     .left = 24, .top = 73, .width = 25, .height = 25, .tabOrder = 6, .hint = "Добавить"},
    {.name = "bbBrotherDelete", .className = "TBitBtn", .container = "tsBrothers",
     .left = 48, .top = 73, .width = 25, .height = 25, .tabOrder = 7, .hint = "Удалить"},
    {.name = "bbBrotherEdit", .className = "TBitBtn", .container = "tsBrothers",
     .left = 72, .top = 73, .width = 25, .height = 25, .tabOrder = 8, .hint = "Исправить"},
    {.name = "lvBrothers", .className = "TListView", .tag = -1, .container = "tsBrothers",
     .left = 24, .top = 103, .width = 717, .height = 113, .tabOrder = 9},

    // Page 6: both "with you" boxes come last in the file, not in their Tab places.
    {.name = "tsParents", .className = "TTabSheet", .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Родители"},
    {.name = "lbFatherBirthday", .className = "TLabel", .container = "tsParents",
     .left = 192, .top = 32, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpFatherBirthday"},
    {.name = "lbedFatherDeathday", .className = "TLabel", .container = "tsParents",
     .left = 352, .top = 32, .width = 66, .height = 13, .text = "Дата смерти",
     .focusTarget = "dtpFatherDeathday"},
    {.name = "lbMotheBirthday", .className = "TLabel", .container = "tsParents",
     .left = 192, .top = 80, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpMotherBirthday"},
    {.name = "lbMotherDeathday", .className = "TLabel", .container = "tsParents",
     .left = 344, .top = 80, .width = 66, .height = 13, .text = "Дата смерти",
     .focusTarget = "dtpMotherDeathday"},
    {.name = "stParents", .className = "TStaticText", .container = "tsParents",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Сведения о ваших родителях", .fontPixels = 13, .bold = true},
    {.name = "lbedFatherName", .className = "TLabeledEdit", .tag = -1, .container = "tsParents",
     .left = 24, .top = 48, .width = 161, .height = 21, .tabOrder = 1,
     .text = "Фамилия, Имя &отца", .labelPosition = Above, .limit = 80},
    {.name = "dtpFatherBirthday", .className = "TDateTimePicker", .tag = -1,
     .container = "tsParents",
     .left = 192, .top = 48, .width = 89, .height = 21, .tabOrder = 2},
    {.name = "chbxFatherDead", .className = "TCheckBox", .tag = -1, .container = "tsParents",
     .left = 288, .top = 52, .width = 61, .height = 17, .tabOrder = 3, .text = "Уме&р"},
    {.name = "dtpFatherDeathday", .className = "TDateTimePicker", .tag = -1,
     .container = "tsParents",
     .left = 352, .top = 48, .width = 89, .height = 21, .tabOrder = 4, .startsDisabled = true},
    {.name = "lbedFatherAddress", .className = "TLabeledEdit", .tag = -1,
     .container = "tsParents",
     .left = 448, .top = 48, .width = 209, .height = 21, .tabOrder = 5,
     .text = "Домаш&ний адрес (фактический)", .labelPosition = Above, .limit = 80},
    {.name = "lbedMotherName", .className = "TLabeledEdit", .tag = -1, .container = "tsParents",
     .left = 24, .top = 96, .width = 161, .height = 21, .tabOrder = 7,
     .text = "Фамилия, Имя &матери", .labelPosition = Above, .limit = 80},
    {.name = "dtpMotherBirthday", .className = "TDateTimePicker", .tag = -1,
     .container = "tsParents",
     .left = 192, .top = 96, .width = 89, .height = 21, .tabOrder = 8},
    {.name = "chbxMotherDead", .className = "TCheckBox", .tag = -1, .container = "tsParents",
     .left = 288, .top = 100, .width = 61, .height = 17, .tabOrder = 9, .text = "Умерл&а"},
    {.name = "dtpMotherDeathday", .className = "TDateTimePicker", .tag = -1,
     .container = "tsParents",
     .left = 352, .top = 96, .width = 89, .height = 21, .tabOrder = 10, .startsDisabled = true},
    {.name = "lbedMotherAddress", .className = "TLabeledEdit", .tag = -1,
     .container = "tsParents",
     .left = 448, .top = 96, .width = 209, .height = 21, .tabOrder = 11,
     .text = "Домашн&ий адрес (фактический)", .labelPosition = Above, .limit = 80},
    {.name = "chbxFatherWithYou", .className = "TCheckBox", .tag = -1, .container = "tsParents",
     .left = 667, .top = 52, .width = 89, .height = 17, .tabOrder = 6, .text = "Едет с вами"},
    {.name = "chbxMotherWithYou", .className = "TCheckBox", .tag = -1, .container = "tsParents",
     .left = 667, .top = 100, .width = 89, .height = 17, .tabOrder = 12, .text = "Едет с вами"},

    // Page 7.
    {.name = "tsFriends", .className = "TTabSheet", .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Коллеги/Друзья"},
    {.name = "lbFriendBirthday", .className = "TLabel", .container = "tsFriends",
     .left = 352, .top = 32, .width = 79, .height = 13, .text = "Дата рождения",
     .focusTarget = "dtpFriendBirthday"},
    {.name = "stFriends", .className = "TStaticText", .container = "tsFriends",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Друзья, коллеги, едущие с вами в поездку", .fontPixels = 13, .bold = true},
    {.name = "lbedFriendName", .className = "TLabeledEdit", .tag = -2, .container = "tsFriends",
     .left = 24, .top = 48, .width = 321, .height = 21, .tabOrder = 1, .text = "Ф&амилия, Имя",
     .labelPosition = Above, .limit = 80},
    {.name = "dtpFriendBirthday", .className = "TDateTimePicker", .tag = -2,
     .container = "tsFriends",
     .left = 352, .top = 48, .width = 89, .height = 21, .tabOrder = 2},
    {.name = "bbFriendAdd", .className = "TBitBtn", .container = "tsFriends",
     .left = 24, .top = 73, .width = 25, .height = 25, .tabOrder = 3, .hint = "Добавить"},
    {.name = "bbFriendDelete", .className = "TBitBtn", .container = "tsFriends",
     .left = 48, .top = 73, .width = 25, .height = 25, .tabOrder = 4, .hint = "Удалить"},
    {.name = "bbFriendEdit", .className = "TBitBtn", .container = "tsFriends",
     .left = 72, .top = 73, .width = 25, .height = 25, .tabOrder = 5, .hint = "Исправить"},
    {.name = "lvFriends", .className = "TListView", .tag = -1, .container = "tsFriends",
     .left = 24, .top = 103, .width = 417, .height = 113, .tabOrder = 6},

    // Page 8.
    {.name = "tsFormerCounties", .className = "TTabSheet", .container = "pcPages",
     .left = PageLeft, .top = PageTop, .width = PageWidth, .height = PageHeight,
     .text = "&Предыдущие поездки"},
    {.name = "Label2", .className = "TLabel", .container = "tsFormerCounties",
     .left = 32, .top = 32, .width = 328, .height = 13,
     .text = "Данные о предыдущих поездках в следующие страны:", .fontPixels = 11,
     .bold = true},
    // The notice is also exported as TripsNotice; the row points at the same text.
    {.name = "Label3", .className = "TLabel", .container = "tsFormerCounties",
     .left = 8, .top = 48, .width = 750, .height = 41, .text = TripsNoticeText},
    {.name = "lbVisaStart", .className = "TLabel", .container = "tsFormerCounties",
     .left = 8, .top = 104, .width = 79, .height = 13, .text = "П&ребыванили с",
     .focusTarget = "dtpVisaStart"},
    {.name = "lbVisaEnd", .className = "TLabel", .container = "tsFormerCounties",
     .left = 104, .top = 104, .width = 12, .height = 13, .text = "по",
     .focusTarget = "dtpVisaEnd"},
    {.name = "lbCountry", .className = "TLabel", .container = "tsFormerCounties",
     .left = 200, .top = 104, .width = 36, .height = 13, .text = "Ст&рана",
     .focusTarget = "cbxCountry"},
    {.name = "lbVisaDate", .className = "TLabel", .container = "tsFormerCounties",
     .left = 296, .top = 104, .width = 101, .height = 13, .text = "Когда запрашивали",
     .focusTarget = "dtpVisaDate"},
    {.name = "stFormerCountries", .className = "TStaticText", .container = "tsFormerCounties",
     .left = 0, .top = 0, .width = PageWidth, .height = 20,
     .text = "Данные о предыдущих поездках", .fontPixels = 13, .bold = true},
    {.name = "dtpVisaStart", .className = "TDateTimePicker", .tag = -2,
     .container = "tsFormerCounties",
     .left = 8, .top = 120, .width = 89, .height = 21, .tabOrder = 1},
    {.name = "dtpVisaEnd", .className = "TDateTimePicker", .tag = -2,
     .container = "tsFormerCounties",
     .left = 104, .top = 120, .width = 89, .height = 21, .tabOrder = 2},
    {.name = "cbxCountry", .className = "TComboBox", .tag = -2, .container = "tsFormerCounties",
     .left = 200, .top = 120, .width = 105, .height = 21, .tabOrder = 3},
    {.name = "dtpVisaDate", .className = "TDateTimePicker", .tag = -2,
     .container = "tsFormerCounties",
     .left = 312, .top = 120, .width = 89, .height = 21, .tabOrder = 4},
    {.name = "lbedVisaType", .className = "TLabeledEdit", .tag = -2,
     .container = "tsFormerCounties",
     .left = 408, .top = 120, .width = 113, .height = 21, .tabOrder = 5,
     .text = "(&тип визы)", .labelPosition = Above, .limit = 48},
    {.name = "lbedCountryWhere", .className = "TLabeledEdit", .tag = -2,
     .container = "tsFormerCounties",
     .left = 528, .top = 120, .width = 229, .height = 21, .tabOrder = 6,
     .text = "В консульстве какой страны и где", .labelPosition = Above, .limit = 48},
    {.name = "bbCountryAdd", .className = "TBitBtn", .container = "tsFormerCounties",
     .left = 8, .top = 145, .width = 25, .height = 25, .tabOrder = 7, .hint = "Добавить"},
    {.name = "bbCountryDelete", .className = "TBitBtn", .container = "tsFormerCounties",
     .left = 32, .top = 145, .width = 25, .height = 25, .tabOrder = 8, .hint = "Удалить"},
    {.name = "bbCountryEdit", .className = "TBitBtn", .container = "tsFormerCounties",
     .left = 56, .top = 145, .width = 25, .height = 25, .tabOrder = 9, .hint = "Исправить"},
    {.name = "lvCountries", .className = "TListView", .tag = -1, .container = "tsFormerCounties",
     .left = 8, .top = 175, .width = 749, .height = 113, .tabOrder = 10},

    // Name header. lbFullName sizes itself to its text (width -1).
    {.name = "pnPersonalInfo", .className = "TPanel",
     .left = 0, .top = 29, .width = 772, .height = 28, .tabOrder = 1},
    {.name = "lbFullName", .className = "TLabel", .container = "pnPersonalInfo",
     .left = 64, .top = 0, .height = 20, .text = "Иванов Иван Иванович", .fontPixels = 16,
     .bold = true},
    {.name = "Label1", .className = "TLabel", .container = "pnPersonalInfo",
     .left = 8, .top = 0, .width = 49, .height = 20, .text = "ф.и.о.:", .fontPixels = 16},

    {.name = "MainMenu1", .className = "TMainMenu"},
    {.name = "miFile", .className = "TMenuItem", .container = "MainMenu1", .text = "&Файл"},
    {.name = "miNew", .className = "TMenuItem", .container = "miFile",
     .text = "Новая &анкета", .shortcut = "Ctrl+N"},
    {.name = "miOpen", .className = "TMenuItem", .container = "miFile",
     .text = "О&ткрыть...", .shortcut = "Ctrl+O"},
    {.name = "miSave", .className = "TMenuItem", .container = "miFile",
     .text = "С&охранить", .shortcut = "Ctrl+S"},
    {.name = "miSaveAs", .className = "TMenuItem", .container = "miFile",
     .text = "Сохранить &как..."},
    {.name = "N1", .className = "TMenuItem", .container = "miFile", .text = "-"},
    {.name = "miExit", .className = "TMenuItem", .container = "miFile", .text = "Вы&ход"},
    {.name = "miHelp", .className = "TMenuItem", .container = "MainMenu1", .text = "Справка"},
    {.name = "miAbout", .className = "TMenuItem", .container = "miHelp",
     .text = "О &программе...", .shortcut = "F1"},

    {.name = "XPManifest1", .className = "TXPManifest"},

    {.name = "ActionList1", .className = "TActionList"},
    {.name = "actNextPage", .className = "TAction", .container = "ActionList1",
     .hint = "Вперед", .shortcut = "Ctrl+Right"},
    {.name = "actPrevPage", .className = "TAction", .container = "ActionList1",
     .hint = "Назад", .shortcut = "Ctrl+Left"},

    {.name = "OpenDialog1", .className = "TOpenDialog", .text = "Открыть анкету..."},
    {.name = "SaveDialog1", .className = "TSaveDialog", .text = "Сохранить анкету..."},
    // Its tag is a run-time flag of the page advance, never a store role.
    {.name = "Timer1", .className = "TTimer"},
};
// clang-format on

static_assert(std::size(Entries) == ComponentCount);

// clang-format off
constexpr ListColumn ChildrenColumns[] = {
    {"Фамилия, Имя ребенка", 164, ColumnAlignment::Left},
    {"Дата рождения", 96, ColumnAlignment::Centre},
    {"ФИО супруга(и)", 282, ColumnAlignment::Left},
    {"Кол-во детей", 91, ColumnAlignment::Centre},
    {"Едет с вами", 80, ColumnAlignment::Centre},
};
constexpr ListColumn BrothersColumns[] = {
    {"Фамилия, Имя", 164, ColumnAlignment::Left},
    {"Дата рождения", 96, ColumnAlignment::Centre},
    {"ФИО супруга", 282, ColumnAlignment::Centre},
    {"Кол-во детей", 91, ColumnAlignment::Centre},
    {"Едет с вами", 80, ColumnAlignment::Centre},
};
constexpr ListColumn FriendsColumns[] = {
    {"Фамилия, Имя", 319, ColumnAlignment::Left},
    {"Дата рождения", 94, ColumnAlignment::Centre},
};
constexpr ListColumn CountriesColumns[] = {
    {"Пребывали с", 92, ColumnAlignment::Left},
    {"по", 96, ColumnAlignment::Centre},
    {"Страна", 112, ColumnAlignment::Centre},
    {"Когда", 96, ColumnAlignment::Centre},
    {"(тип визы)", 120, ColumnAlignment::Centre},
    {"В консульстве какой страны и где", 229, ColumnAlignment::Centre},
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

std::string_view view(const char *text)
{
    return text ? std::string_view(text) : std::string_view();
}

} // namespace

const char *const TripsNotice = TripsNoticeText;

std::span<const CatalogueEntry> catalogue()
{
    return Entries;
}

int catalogueIndex(const char *name)
{
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> byName;
        byName.reserve(std::size(Entries));
        for (int i = 0; i < int(std::size(Entries)); ++i)
            byName.emplace(Entries[i].name, i);
        return byName;
    }();
    if (!name)
        return -1;
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}

std::span<const ListColumn> listColumns(const char *listName)
{
    const std::string_view name = view(listName);
    if (name == "lvChildren")
        return ChildrenColumns;
    if (name == "lvBrothers")
        return BrothersColumns;
    if (name == "lvFriends")
        return FriendsColumns;
    if (name == "lvCountries")
        return CountriesColumns;
    return {};
}

std::span<const char *const> comboItems(const char *comboName)
{
    const std::string_view name = view(comboName);
    if (name == "cbxFamilyStatus")
        return FamilyStatusItems;
    if (name == "cbxCountry")
        return CountryItems;
    return {};
}

const QString &applicationTitle()
{
    static const QString title =
        QStringLiteral("Анкетные данные для виз в страны Шенгенского соглашения");
    return title;
}

} // namespace anketer
