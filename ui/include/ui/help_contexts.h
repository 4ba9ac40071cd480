// The help contexts of the program: where each one is attached, and so which topic of the help
// file serves it. The help file has a topic for hcMainScreen and for every context from
// hcFirstContext to hcLastContext.
#pragma once

#include <cstdint>

#include "tui/views/commands.h"

namespace trafo::ui {

enum : std::uint16_t {
    // The main screen, the menu "Помощь" and its two items: no context of their own.
    hcMainScreen = tui::hcNoContext,

    // The menu bar: the first menu's title and its three items; the other two menus share one
    // context between the title and the only item.
    hcDataMenu = 1000,   // "Работа с данными"
    hcOpenFile = 1001,   // "Считать данные из файла"
    hcSaveFile = 1002,   // "Записать данные в файл"
    hcEnterData = 1003,  // "Ввод данных с клавиатуры"
    hcSettings = 1004,   // the menu "Настройки" and its item "Па~р~аметры"
    hcExit = 1005,       // the menu "Выход" and its item

    // The input parameters dialog: line i (0..17) has hcParamLine + i.
    hcParamLine = 1006,

    // The search bounds dialog: the lower bound of variable k (0..4) has hcBoundLine + 2k, its
    // upper bound the next one; then the button "Запись в файл".
    hcBoundLine = 1024,
    hcBoundsSave = 1034,

    // The results dialog's buttons "Выход" and "Записать в файл".
    hcResultsExit = 1035,
    hcResultsSave = 1036,

    // The calculation options dialog. A radio group reports its base plus the index of its
    // highlighted item, so the groups' contexts overlap each other and the button's.
    hcCoreType = 1037,
    hcCriterion = 1038,
    hcMaterial = 1039,
    hcApply = 1040,

    hcFirstContext = hcDataMenu,
    hcLastContext = hcMaterial + 2,  // the material group on its third item
};

}  // namespace trafo::ui
