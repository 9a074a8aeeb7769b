#pragma once
// Resource ids shared by kestrova.rc and the code (plain macros: the resource compiler reads this).

#define IDI_KESTROVA 1
#define IDB_INDICATOR_REC 101
#define IDB_INDICATOR_PAUSE 102
#define IDB_INDICATOR_CARS 103
