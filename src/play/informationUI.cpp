// The information bar holds only scene-set references; nothing runs here.
#include "play/informationUI.h"
