// Compiled only to make the precompiled headers that the libraries share.
