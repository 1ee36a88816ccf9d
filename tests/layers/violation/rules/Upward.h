#pragma once
#include "app/GameContrl.h"
#include "rules/Define.h"
#include "ui/game/UIGame.h"
