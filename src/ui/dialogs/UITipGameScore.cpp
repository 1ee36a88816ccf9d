#include "ui/dialogs/UITipGameScore.h"

void UITipGameScore::SetGameResult(DataGameResult&) {}
