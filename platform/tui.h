// Everything a program needs from the text-mode framework.
#pragma once

#include "platform/application.h"
#include "platform/button.h"
#include "platform/history.h"
#include "platform/input_line.h"
#include "platform/list_viewer.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/radio_buttons.h"
#include "platform/scroll_bar.h"
#include "platform/static_text.h"
#include "platform/status_line.h"
#include "platform/texts.h"
#include "platform/window.h"
