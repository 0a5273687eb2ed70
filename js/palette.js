.pragma library

// The colours of the screens, named by what they colour. Every scene file takes its colours
// from here, so a colour is changed in one place and a role is found by its name.

// grounds
var SLATE = "#3e4045";              // menu bar, its drop-down entries, the dialogs' ground
var PANEL_DARK = "#4a4747";         // result panel, the chosen tab
var WINDOW_BORDER = "#4a4747";      // the frameless main window's one-pixel edge
var PAPER = "#F6F4EE";              // the new-project dialog's window behind its tablet
var PLAQUE_OUTLINE = "#26282b";     // where the rate dialog's cut corners meet the window
var CORAL_VEIL = "#d0f57566";       // information column, model menu items
var NONE = "transparent";

// accents
var CORAL = "#f57566";              // dialog border and rule, the parameters' heading
var CORAL_DEEP = "#e46657";         // information column's scroll handle and arrows
var CORAL_LIGHT = "#f58c7d";        // model menu's scroll handle
var BUTTON_BLUE = "#33a1ce";        // push buttons, blue tabs, the chosen sizing line
var SELECTION = "#50a4d2";          // chosen model, the control that has the keyboard
var MENU_PRESSED = "black";         // checked menu button, marked drop-down entry
var FOCUS_MARK = "white";           // outline of the button or tab that has the keyboard

// texts
var TEXT_ON_DARK = "white";
var TEXT_ON_LIGHT = "black";
var TEXT_MUTED = "lightgray";       // title, hints, a disabled push button's caption
var TEXT_DISABLED = "gray";         // a disabled menu button's caption
var TEXT_HIGHLIGHT = "#fff580";     // table heads, totals, the sizing message
var TEXT_WARNING = "#ff8a70";       // a room's shortfall of heat output
var MODEL_HOVER_TEXT = "#ffffe0";   // a model's name under the pointer

// fields and lists
var FIELD_TOP = "#ffffff";          // input face, top of its gradient
var FIELD_BOTTOM = "#dfdfdf";       // input face, bottom of its gradient
var FIELD_BORDER = "#c0c0c0";
var LIST_GROUND = "#efefef";        // an open list's rows and scroll groove
var LIST_ROW_MARKED = "#dfdfdf";    // the row the keys or the pointer mark
var LIST_BORDER = "#dfdfdf";
var LIST_HANDLE = "#b8b8b8";
var GRID_LINE = "lightgray";        // accessories panel

// tables
var TABLE_LINE = "#5b5351";
var TABLE_ROW_CURRENT = "#635c5c";  // the marked row, also the scroll groove
var TABLE_GROUP = "#3a3737";        // a room's group line in the project list
var TABLE_DROP_MARK = "#fff580";    // where a dragged row goes
var TABLE_SCROLL_HANDLE = "#424246";
var TABLE_ROW = "#ffffff";          // the sizing dialog's lines
var TABLE_ROW_ALTERNATE = "#f2f2f2";
var SCROLL_ARROW_HOVER = "#424246";

// the date's calendar
var CALENDAR_GROUND = "#fcfcfc";
var CALENDAR_DAY = "#444";
var CALENDAR_OTHER_MONTH = "#bbb";
var CALENDAR_INVALID = "#dddddd";
var CALENDAR_HOVER = "#e4f0f7";
