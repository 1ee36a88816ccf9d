#pragma once
#include "ui/game/UIGame.h"
#include "app/GameContrl.h"
#include "rules/Define.h"
