#include "app/GameState.h"

int MUSIC = 1;
int IMG_CHANGE = 0;
int LOAD_ADD = 0;
