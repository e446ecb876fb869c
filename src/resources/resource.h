// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDI_PICTOREL 1

#define IDB_ENTIRE_PLAIN 101
#define IDB_ACTIVE_PLAIN 102
#define IDB_CUSTOM_PLAIN 103
#define IDB_ENTIRE_HOT 104
#define IDB_ACTIVE_HOT 105
#define IDB_CUSTOM_HOT 106
#define IDB_FOLDER 107
#define IDB_FILES 108
#define IDB_PANE 109
