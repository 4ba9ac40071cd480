// Everything a program needs from the text-mode framework.
#pragma once

#include "tui/application/application.h"
#include "tui/application/history.h"
#include "tui/application/menu.h"
#include "tui/application/message_box.h"
#include "tui/application/status_line.h"
#include "tui/terminal/texts.h"
#include "tui/views/button.h"
#include "tui/views/input_line.h"
#include "tui/views/list_viewer.h"
#include "tui/views/radio_buttons.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/static_text.h"
#include "tui/views/window.h"
