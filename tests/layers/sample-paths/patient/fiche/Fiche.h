#pragma once
// A header of the area patient/, which the build below gives as an include path of its own.
