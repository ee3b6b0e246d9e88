#pragma once
// The area's state object (a file of the area itself, reached from acts/ by its bare name).
