// Gives the artwork library a translation unit of its own.
