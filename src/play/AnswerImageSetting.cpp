// An answer slot's parts are scene-set references only.
#include "play/AnswerImageSetting.h"
