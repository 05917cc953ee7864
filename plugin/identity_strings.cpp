// This file is compiled with the execution character set CP932, so that the
// UTF-8 texts below become the Shift-JIS bytes that the host displays.
#include "plugin/identity.h"

const char kPlugInName[] = "選択点を基準にオブジェクトを移動   Copyright (C) 2026 tarvolin developers";
const char kMoveCommandString[] = "選択点を基準に移動";
