#pragma once
// The lower level: it may include only itself.
